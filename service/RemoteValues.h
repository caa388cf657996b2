#pragma once
// Served remote variables, each held in the type its key's prefix announces.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace sh::service {

using RemoteValue = std::variant<bool, int32_t, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// Parses a JSON object of served keys. A value whose JSON type does not fit its key's prefix
// ("B_" bool, "I_" 32-bit int, "F_" number, "S_" string), or a key without a known prefix, is
// left out with a warning naming the key and the expected type, so the game's default applies.
RemoteValues ParseRemoteVariables(std::string_view jsonText);

}  // namespace sh::service
