#pragma once
// The remote variable list as data: for checks, tools and the served-value validation.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sh::game {

enum class RemoteVariableType { Bool, Int, Double, Text };

struct RemoteVariableInfo {
    std::string_view key;       // "I_FIRST_IS"
    std::string_view property;  // DVR property: "FIRST_IS"
    std::string_view field;     // ABTest field: "first_is"
    RemoteVariableType type;
    bool boolDefault = false;
    int32_t intDefault = 0;
    double doubleDefault = 0.0;
    std::string_view textDefault;
};

inline constexpr size_t kRemoteVariableCount = 90;

const std::array<RemoteVariableInfo, kRemoteVariableCount>& RemoteVariableTable();
const RemoteVariableInfo* FindRemoteVariable(std::string_view key);

// The type a key's prefix announces ("B_", "I_", "F_", "S_"), or none for an unknown prefix.
std::optional<RemoteVariableType> RemoteTypeOfKey(std::string_view key);
// "bool", "int", "number", "string": the JSON type a served value of this type must have.
std::string_view ToString(RemoteVariableType type);

}  // namespace sh::game
