#pragma once
// The region a build is made for (the "CHINESE" build directive or not) and the service token
// that belongs to it. Tokens are secrets: they come from the service configuration, never from
// the code, and are never logged.

#include <string>
#include <string_view>

namespace sh::game {

struct RegionTokens {
    std::string chinese;  // the token of the Chinese region's build
    std::string global;   // every other build
};

class RegionSetter {
public:
    static constexpr std::string_view kChineseDirective = "CHINESE";
    static constexpr char _defineSeperators[] = {';', ',', ' '};

    RegionSetter() = default;
    RegionSetter(bool isChinese, RegionTokens tokens) : _isChinese(isChinese), tokens_(std::move(tokens)) {}

    bool IsChinese() const { return _isChinese; }
    // The token of this region; empty when the configuration gave none.
    const std::string& FetchToken() const { return _isChinese ? tokens_.chinese : tokens_.global; }

    // Whether a build's directive list (entries separated by ';', ',' or blanks) names the
    // Chinese region.
    static bool NamesChineseRegion(std::string_view defines);

    // The "region_tokens" member ({"chinese": ..., "global": ...}) of a service configuration
    // text. A missing or malformed member is logged (without any token) and leaves the
    // tokens empty.
    static RegionTokens ReadTokens(std::string_view serviceConfigJson, std::string_view sourceName);
    static RegionTokens ReadTokensFromFile(const std::string& path);

private:
    bool _isChinese = false;
    RegionTokens tokens_;
};

}  // namespace sh::game
