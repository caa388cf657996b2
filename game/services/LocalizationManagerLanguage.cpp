/*
 * Maps language codes to names and file tags, and parses a language file into a table whose keys
 * ignore ASCII case. The name and tag lookups share the enum's numbering as their index. The table
 * relies on the two KeyComparer operators, one for hashing and one for equality, folding letters
 * in the same way.
 */
#include "game/services/LocalizationManagerLanguage.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace sh::game {

namespace {

// Indexed by LanguageCode, like kTags. ParseLanguageCode compares saved names with these exact
// spellings, so altering one, "Portugese" included, makes choices saved under it unreadable.
constexpr std::string_view kNames[kLanguageCodeCount] = {
    "English", "French",     "Spanish", "Hindi",  "Japanese",  "Armenian", "Bangla",  "German", "Greek",
    "Hebrew",  "Indonesian", "Italian", "Korean", "Portugese", "Russian",  "Turkish", "Chinese"};
constexpr std::string_view kTags[kLanguageCodeCount] = {"en", "fr", "es", "hi", "ja", "hy", "bn", "de", "el",
                                                        "he", "id", "it", "ko", "pt", "ru", "tr", "zh"};

// Changes only a to z; the bytes of non-ASCII UTF-8 characters pass through as they are.
char Fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view LanguageCodeName(LanguageCode code) {
    // A negative code becomes a huge unsigned number, so the single comparison below covers both
    // ends of the range.
    const auto i = static_cast<size_t>(code);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

bool ParseLanguageCode(std::string_view name, LanguageCode& out) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) {
            out = static_cast<LanguageCode>(i);
            return true;
        }
    }
    return false;
}

std::string_view LanguageTag(LanguageCode code) {
    const auto i = static_cast<size_t>(code);
    return i < std::size(kTags) ? kTags[i] : std::string_view("en");
}

// Keys that compare equal must hash alike, so "Play" and "PLAY" are folded before they are mixed
// in.
size_t KeyComparer::operator()(std::string_view key) const {
    // 64-bit FNV-1a over the folded bytes, whatever the width of size_t (32 bits in the browser).
    uint64_t h = 1469598103934665603ull;
    // The cast to unsigned char keeps bytes above 127 from being sign-extended into the upper bits
    // where char is signed.
    for (char c : key) h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    return static_cast<size_t>(h);
}

bool KeyComparer::operator()(std::string_view a, std::string_view b) const {
    // Folding never changes the length, so keys of different lengths cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

LanguageData LanguageData::Parse(std::string_view xml, std::string_view sourceName) {
    LanguageData data;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        sh::Log::Error("Localization: ", sourceName, " is not valid XML (", parsed.description(), " at byte ",
                       parsed.offset, "); it gives no texts");
        return data;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "resources") {
        sh::Log::Error("Localization: ", sourceName, " has the root <", root.name(),
                       ">, not <resources>; it gives no texts");
        return data;
    }
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute name = entry.attribute("name");
        if (!name) {
            sh::Log::Warning("Localization: ", sourceName, ": a <", entry.name(),
                             "> without a name is skipped");
            continue;
        }
        // emplace keeps the first entry, and since case is ignored, "PLAY" after "Play" is
        // dropped. An element without text is stored as an empty string, which LocalizedText_TMP
        // treats like a missing key.
        data.textDictionary.emplace(name.value(), entry.text().get());
    }
    return data;
}

bool IsRightToLeft(LanguageCode code) {
    return code == LanguageCode::Hebrew;
}

}  // namespace sh::game
