/*
 * Turns a JSON object of remote variables into a map of typed values. ParseRemoteVariables starts
 * from text and ReadRemoteVariables from JSON that is already parsed; the first ends in the
 * second. For each entry the key's prefix selects a type, and Convert accepts the value if its
 * JSON type fits. An entry that fails is logged and left out, so one bad value does not cost the
 * others.
 */
#include "service/RemoteValues.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableTable.h"
#include "service/RemoteValuesJson.h"

namespace sh::service {

using nlohmann::json;

namespace {

// The integer test must precede the general number test, which is true for integers as well.
std::string_view JsonTypeName(const json& v) {
    if (v.is_boolean()) return "a bool";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "an unknown value";
}

// The unsigned case must come first, because is_number_integer is also true for unsigned values.
// Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check. As written,
// 2147483647 is accepted and 2147483648 is not.
std::optional<int32_t> AsInt32(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(i);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        // Some writers spell whole numbers as 7.0.
        const double d = v.get<double>();
        // The range is tested before the cast, since casting a double outside the int32_t range is
        // undefined. 7.0 gives 7, while 7.5 and 2147483648.0 give nothing.
        if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

// Does not convert between kinds: 1 is no bool and "5" is no int. The exception is Double, which
// takes integers, so 3 becomes 3.0. The variant alternative follows from the C++ type passed to
// RemoteValue, so each case must pass exactly the type its prefix promises.
std::optional<RemoteValue> Convert(game::RemoteVariableType type, const json& v) {
    switch (type) {
        case game::RemoteVariableType::Bool:
            if (v.is_boolean()) return RemoteValue(v.get<bool>());
            break;
        case game::RemoteVariableType::Int:
            if (auto i = AsInt32(v)) return RemoteValue(*i);
            break;
        case game::RemoteVariableType::Double:
            if (v.is_number()) {
                const double d = v.get<double>();
                if (std::isfinite(d)) return RemoteValue(d);
            }
            break;
        case game::RemoteVariableType::Text:
            if (v.is_string()) return RemoteValue(v.get<std::string>());
            break;
    }
    return std::nullopt;
}

std::string_view ExpectedName(game::RemoteVariableType type) {
    switch (type) {
        case game::RemoteVariableType::Bool:
            return "a bool";
        case game::RemoteVariableType::Int:
            return "a 32-bit int";
        case game::RemoteVariableType::Double:
            return "a number";
        case game::RemoteVariableType::Text:
            return "a string";
    }
    return "?";
}

// Limits how much of an overlong key reaches the log; the limit is in bytes.
std::string Shortened(std::string_view key) {
    constexpr size_t kMax = 80;
    if (key.size() <= kMax) return std::string(key);
    return std::string(key.substr(0, kMax)) + "...";
}

}  // namespace

// The where text opens each warning, so callers can tell their sources apart. A result may be
// partial or empty, and the log is the sole sign of what was refused.
RemoteValues ReadRemoteVariables(const json& object, std::string_view where) {
    RemoteValues values;
    if (!object.is_object()) {
        Log::Warning(where, ": remote variables must be a JSON object, got ", JsonTypeName(object),
                     "; serving none");
        return values;
    }
    for (const auto& [key, value] : object.items()) {
        if (!key.empty() && key[0] == '_') continue;  // comments
        const auto type = game::RemoteTypeOfKey(key);
        if (!type) {
            Log::Warning(where, ": remote variable \"", Shortened(key),
                         "\" has no type prefix (B_, I_, F_ or S_); ignored");
            continue;
        }
        auto converted = Convert(*type, value);
        // Also reached for JSON null, which fits none of the types.
        if (!converted) {
            Log::Warning(where, ": remote variable \"", Shortened(key), "\" expects ", ExpectedName(*type),
                         " but got ", JsonTypeName(value), "; the default is used");
            continue;
        }
        values.insert_or_assign(key, std::move(*converted));
    }
    return values;
}

RemoteValues ParseRemoteVariables(std::string_view jsonText) {
    const json parsed = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    // Covers broken syntax alone. Valid JSON that is not an object, such as [1], passes here and
    // is refused by ReadRemoteVariables.
    if (parsed.is_discarded()) {
        Log::Warning("Remote variables: not valid JSON; serving none");
        return {};
    }
    return ReadRemoteVariables(parsed, "Remote variables");
}

}  // namespace sh::service
