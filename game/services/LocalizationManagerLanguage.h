#pragma once
// The languages the game ships and one language's key -> text table.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sh {
struct TextAsset;
}

namespace sh::game {

enum class LanguageCode : int32_t {
    English = 0,
    French = 1,
    Spanish = 2,
    Hindi = 3,
    Japanese = 4,
    Armenian = 5,
    Bangla = 6,
    German = 7,
    Greek = 8,
    Hebrew = 9,
    Indonesian = 10,
    Italian = 11,
    Korean = 12,
    Portugese = 13,
    Russian = 14,
    Turkish = 15,
    Chinese = 16,
};
constexpr int kLanguageCodeCount = 17;

// The code's name as the settings list shows it ("English", ..., "Portugese").
std::string_view LanguageCodeName(LanguageCode code);
// By exact name; false for an unknown one.
bool ParseLanguageCode(std::string_view name, LanguageCode& out);
// The file stem and shaping language: "en", "fr", ..., "zh".
std::string_view LanguageTag(LanguageCode code);
// Written right to left (Hebrew): the interface is laid out mirrored for it.
bool IsRightToLeft(LanguageCode code);

// Keys compare by ordinal comparison ignoring (ASCII) case, as the language files' keys do.
struct KeyComparer {
    using is_transparent = void;
    size_t operator()(std::string_view key) const;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct LanguageFiles {
    LanguageCode languageCode = LanguageCode::English;
    std::shared_ptr<const sh::TextAsset> textAsset;  // null when the file could not be read
};

struct LanguageData {
    std::unordered_map<std::string, std::string, KeyComparer, KeyComparer> textDictionary;

    // Reads a language file: root `resources`, one child per key (its `name`) holding the text.
    // The first of two equal keys counts. Bad files and entries are logged; whatever could be
    // read is kept.
    static LanguageData Parse(std::string_view xml, std::string_view sourceName);
};

}  // namespace sh::game
