#pragma once
// The --dump-state snapshot: controllers publish named values while they live; the app
// writes them, sorted, as one JSON object at exit.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace sh::game {

class StateDump {
public:
    using Value = std::variant<bool, int64_t, double, std::string, std::vector<int64_t>>;
    using Provider = std::function<Value()>;

    // `owner` lets a controller withdraw everything it published when it goes away.
    static void Publish(const void* owner, std::string key, Provider provider);
    static void Withdraw(const void* owner);
    static void Clear();
    // Deterministic JSON text (keys sorted, fixed float format).
    static std::string ToJson();
};

}  // namespace sh::game
