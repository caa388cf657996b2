/*
 * Builds the JSON text in memory from a settings object, then writes it to a file in one go.
 * Fields become pairs of name and finished JSON text, so sorting and joining don't need to know
 * their types.
 */
#include "game/config/SettingsDump.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/JsonFormat.h"

namespace sh::game {

namespace {

std::string Value(bool v) {
    return v ? "true" : "false";
}
std::string Value(int v) {
    return std::to_string(v);
}
std::string Value(float v) {
    return FormatJsonFloat(v);
}
std::string Value(const std::string& v) {
    std::string out;
    AppendJsonString(out, v);
    return out;
}

}  // namespace

std::string SettingsToJson(const ABTestValues& settings) {
    std::vector<std::pair<std::string_view, std::string>> members;
// FIELD is both the member name and the field read, and the field's type picks the Value overload.
// The two members after the expansion are added by hand because the list has no row for them.
#define SH_DUMP_FIELD(TYPE, NAME, FIELD, DEFAULT) members.emplace_back(#FIELD, Value(settings.FIELD));
    SH_REMOTE_VARIABLES(SH_DUMP_FIELD)
#undef SH_DUMP_FIELD
    members.emplace_back("boss_battle_needs_rv", Value(settings.boss_battle_needs_rv));
    members.emplace_back("levelwise_rewards", Value(settings.levelwise_rewards));
    std::sort(members.begin(), members.end());

    std::string out = "{\n";
    for (size_t i = 0; i < members.size(); ++i) {
        out += "  ";
        AppendJsonString(out, members[i].first);
        out += ": ";
        out += members[i].second;
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

bool WriteSettingsDump(const ABTestValues& settings, const std::string& path) {
    // Truncation happens on opening, so an existing dump is lost even if the later write fails.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::Error("Settings dump: cannot write ", path);
        return false;
    }
    file << SettingsToJson(settings);
    file.flush();
    // Output is buffered, so a full disk may not show up until the flush; testing before it could
    // report success for a cut-off file.
    if (!file) {
        Log::Error("Settings dump: write to ", path, " failed");
        return false;
    }
    return true;
}

bool WriteCurrentSettingsDump(const std::string& path) {
    if (ABTest::instance) return WriteSettingsDump(*ABTest::instance, path);
    ABTestValues loaded;
    loaded.Load();
    return WriteSettingsDump(loaded, path);
}

}  // namespace sh::game
