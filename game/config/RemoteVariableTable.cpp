/*
 * Turns the list into a constant array, one RemoteVariableInfo per row, and answers lookups on it.
 * SH_RV_INFO picks a builder macro by TYPE, and that builder puts DEFAULT in the slot for its type
 * and neutral values in the other three. Key lookup searches the array, whereas RemoteTypeOfKey
 * judges by prefix alone and so also accepts a key the list doesn't have.
 */
#include "game/config/RemoteVariableTable.h"

#include "game/config/RemoteVariableList.h"

namespace sh::game {

namespace {

// Every member spelled out: key, property, field, type, then the bool, int, double and text defaults.
#define SH_RV_INFO_BOOL(NAME, FIELD, DEFAULT)                                               \
    {                                                                                       \
        SH_RV_KEY(BOOL, NAME), #NAME, #FIELD, RemoteVariableType::Bool, DEFAULT, 0, 0.0, {} \
    }
#define SH_RV_INFO_INT(NAME, FIELD, DEFAULT)                                                  \
    {                                                                                         \
        SH_RV_KEY(INT, NAME), #NAME, #FIELD, RemoteVariableType::Int, false, DEFAULT, 0.0, {} \
    }
#define SH_RV_INFO_FLOAT(NAME, FIELD, DEFAULT)                                                   \
    {                                                                                            \
        SH_RV_KEY(FLOAT, NAME), #NAME, #FIELD, RemoteVariableType::Double, false, 0, DEFAULT, {} \
    }
#define SH_RV_INFO_TEXT(NAME, FIELD, DEFAULT) \
    { SH_RV_KEY(TEXT, NAME), #NAME, #FIELD, RemoteVariableType::Text, false, 0, 0.0, DEFAULT }
#define SH_RV_INFO(TYPE, NAME, FIELD, DEFAULT) RemoteVariableInfo SH_RV_INFO_##TYPE(NAME, FIELD, DEFAULT),

#define SH_RV_ONE(TYPE, NAME, FIELD, DEFAULT) +1
// Each row expands to +1, so the sum is the row count. Without this check a count set too high
// would still compile and leave empty entries at the end of kTable.
static_assert(0 SH_REMOTE_VARIABLES(SH_RV_ONE) == kRemoteVariableCount, "the list and its count disagree");
#undef SH_RV_ONE

constexpr std::array<RemoteVariableInfo, kRemoteVariableCount> kTable = {SH_REMOTE_VARIABLES(SH_RV_INFO)};

#undef SH_RV_INFO
#undef SH_RV_INFO_BOOL
#undef SH_RV_INFO_INT
#undef SH_RV_INFO_FLOAT
#undef SH_RV_INFO_TEXT

}  // namespace

const std::array<RemoteVariableInfo, kRemoteVariableCount>& RemoteVariableTable() {
    return kTable;
}

// Scans in list order for an exact, case-sensitive match. The result points into kTable, so it
// stays valid for the whole run and must not be deleted; an unknown key gives null.
const RemoteVariableInfo* FindRemoteVariable(std::string_view key) {
    for (const RemoteVariableInfo& info : kTable)
        if (info.key == key) return &info;
    return nullptr;
}

std::optional<RemoteVariableType> RemoteTypeOfKey(std::string_view key) {
    // A prefix needs at least one character after it: I_ alone has no type, I_X is an Int.
    if (key.size() < 3) return std::nullopt;
    const std::string_view prefix = key.substr(0, 2);
    if (prefix == "B_") return RemoteVariableType::Bool;
    if (prefix == "I_") return RemoteVariableType::Int;
    if (prefix == "F_") return RemoteVariableType::Double;
    if (prefix == "S_") return RemoteVariableType::Text;
    return std::nullopt;
}

std::string_view ToString(RemoteVariableType type) {
    switch (type) {
        case RemoteVariableType::Bool:
            return "bool";
        case RemoteVariableType::Int:
            return "int";
        case RemoteVariableType::Double:
            return "number";
        case RemoteVariableType::Text:
            return "string";
    }
    return "unknown";
}

}  // namespace sh::game
