/*
 * Finds out whether a build's directive list names the Chinese region and reads the two region
 * tokens from a JSON configuration. ReadTokensFromFile loads the text and hands it to ReadTokens,
 * with the path as the name shown in log lines. An unreadable file, broken JSON or a missing
 * member ends in a warning and empty tokens.
 */
#include "game/services/RegionSetter.h"

#include <fstream>

#include "engine/core/FileRead.h"
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace sh::game {

// Compares whole entries with exact case: "A;CHINESE" is split at index 1 and matches from index
// 2, while "CHINESE2" does not match.
bool RegionSetter::NamesChineseRegion(std::string_view defines) {
    size_t start = 0;
    while (start <= defines.size()) {
        // The separator array has no terminating zero, so its size must be passed along.
        size_t end =
            defines.find_first_of(std::string_view(_defineSeperators, std::size(_defineSeperators)), start);
        if (end == std::string_view::npos) end = defines.size();
        if (defines.substr(start, end - start) == kChineseDirective) return true;
        start = end + 1;
    }
    return false;
}

RegionTokens RegionSetter::ReadTokens(std::string_view serviceConfigJson, std::string_view sourceName) {
    RegionTokens tokens;
    // The false turns parse exceptions off; bad text comes back as a discarded value.
    const nlohmann::json config = nlohmann::json::parse(serviceConfigJson, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        sh::Log::Warning("RegionSetter: ", sourceName, " is not a JSON object; no region tokens");
        return tokens;
    }
    const auto member = config.find("region_tokens");
    if (member == config.end()) {
        sh::Log::Warning("RegionSetter: ", sourceName, " has no \"region_tokens\"; no region tokens");
        return tokens;
    }
    if (!member->is_object()) {
        sh::Log::Warning("RegionSetter: ", sourceName,
                         ": \"region_tokens\" must be an object; no region tokens");
        return tokens;
    }
    // Reads one member by itself, so a bad "chinese" does not cost the "global" token.
    auto read = [&](const char* name, std::string& out) {
        const auto it = member->find(name);
        if (it != member->end() && it->is_string())
            out = it->get<std::string>();
        else
            // Names the member only: the value may be a secret.
            sh::Log::Warning("RegionSetter: ", sourceName, ": \"region_tokens.", name, "\" must be a text");
    };
    read("chinese", tokens.chinese);
    read("global", tokens.global);
    return tokens;
}

RegionTokens RegionSetter::ReadTokensFromFile(const std::string& path) {
    std::string text, why;
    if (!sh::ReadRegularFile(path, text, &why)) {
        sh::Log::Warning("RegionSetter: cannot read ", path, " (", why, "); no region tokens");
        return {};
    }
    return ReadTokens(text, path);
}

}  // namespace sh::game
