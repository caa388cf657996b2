/*
 * Turns colour texts from remote settings into the map's colours and picks the right one for an
 * island or territory. A JSON document is accepted whole or not at all, so a bad one never mixes
 * with the colours already held. SagaMap3DColorSetter keeps the accepted documents as text and
 * parses a colour when it is asked for by key. InitJsonData has to run first for those lookups to
 * give the configured colours. The free functions at the end of the parsing part choose by mode
 * and index and keep no state.
 */
#include "game/sagamap/SagaMapColors.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableList.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh::game::sagamap {

using Json = nlohmann::json;

namespace {

// Names must be in lower case, because ParseHtmlColor lowers its input and then compares exactly.
// The colour is packed as 0xRRGGBB.
struct Named {
    const char* name;
    uint32_t rgb;
};
constexpr Named kNamed[] = {
    {"red", 0xFF0000},    {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},  {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"gray", 0x808080},   {"black", 0x000000},   {"orange", 0xFFA500}, {"brown", 0xA52A2A},
    {"maroon", 0x800000}, {"green", 0x008000},   {"olive", 0x808000},  {"navy", 0x000080},
    {"teal", 0x008080},   {"aqua", 0x00FFFF},    {"magenta", 0xFF00FF},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ReadString(const Json& doc, const char* member, std::string& out) {
    const auto it = doc.find(member);
    // The text must also parse as a colour, so a misspelt name counts the same as a missing
    // member. The out value is left alone on failure.
    if (it == doc.end() || !it->is_string() || !ParseHtmlColor(it->get<std::string>())) return false;
    out = it->get<std::string>();
    return true;
}

// An empty list is refused, and one bad entry refuses the whole list. Entries gather in a local
// list first, so out is never left half filled.
bool ReadList(const Json& doc, const char* member, std::vector<std::string>& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || !it->is_array() || it->empty()) return false;
    std::vector<std::string> list;
    for (const Json& e : *it) {
        if (!e.is_string() || !ParseHtmlColor(e.get<std::string>())) return false;
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

// Blank text fails without a warning, since having no remote value is no error. Text that is not a
// JSON object fails with one.
bool ParseObject(std::string_view text, const char* what, Json& doc) {
    const std::string cleaned = RemoveBackslashes(text);
    if (cleaned.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    // The last argument turns exceptions off; broken text then gives a discarded value, which the
    // next line tests for.
    doc = Json::parse(cleaned, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("SagaMap: the ", what, " are not a JSON object; using the scene's colours");
        return false;
    }
    return true;
}

}  // namespace

// Accepts a # with 3, 4, 6 or 8 hex digits, or a name from the table in any case. Spaces are not
// trimmed, so " red" is refused.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        const std::string_view hex = text.substr(1);
        std::vector<int> d;
        for (char c : hex) {
            const int v = HexDigit(c);
            if (v < 0) return std::nullopt;
            d.push_back(v);
        }
        auto chan = [](int v) { return static_cast<float>(v) / 255.0f; };
        // In the short form a digit stands for itself doubled, hence the factor of 17: 8 becomes
        // 136, which is 0x88. So #f80 reads as 255, 136, 0. A fourth digit is the alpha, which is
        // otherwise 1.
        if (d.size() == 3 || d.size() == 4) {
            Color c{chan(d[0] * 17), chan(d[1] * 17), chan(d[2] * 17), 1.0f};
            if (d.size() == 4) c.a = chan(d[3] * 17);
            return c;
        }
        // Two digits make a channel: in #FF800080 the last pair is 128, an alpha of about 0.5.
        if (d.size() == 6 || d.size() == 8) {
            Color c{chan(d[0] * 16 + d[1]), chan(d[2] * 16 + d[3]), chan(d[4] * 16 + d[5]), 1.0f};
            if (d.size() == 8) c.a = chan(d[6] * 16 + d[7]);
            return c;
        }
        // Any other number of digits is refused, including a # on its own.
        return std::nullopt;
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& n : kNamed)
        if (lower == n.name) return Color::Hex(n.rgb);
    return std::nullopt;
}

// Reads into a local value and moves it to out only when all members are good, so a caller can try
// one text after another on the same target. The chain stops at the first bad member.
bool ParseIslandColors(std::string_view text, SagaMapIslandColors& out) {
    Json doc;
    if (!ParseObject(text, "island colours", doc)) return false;
    SagaMapIslandColors c;
    const bool ok = ReadList(doc, "unoccupiedTerritoryMultipleColors", c.unoccupiedTerritoryMultipleColors) &&
                    ReadString(doc, "unoccupiedTerritoryGreyColor", c.unoccupiedTerritoryGreyColor) &&
                    ReadString(doc, "unoccupiedTerritoryRedColor", c.unoccupiedTerritoryRedColor) &&
                    ReadString(doc, "occupiedTerritoryBlueColor", c.occupiedTerritoryBlueColor) &&
                    ReadString(doc, "occupiedTerritoryGreenColor", c.occupiedTerritoryGreenColor) &&
                    ReadString(doc, "islandBaseColor", c.islandBaseColor) &&
                    ReadString(doc, "nodeBaseColor", c.nodeBaseColor) &&
                    ReadString(doc, "nodeInactiveColor", c.nodeInactiveColor) &&
                    ReadString(doc, "nodeActiveColor", c.nodeActiveColor) &&
                    ReadString(doc, "nodeAvailableColor", c.nodeAvailableColor) &&
                    ReadString(doc, "nodeClearedColor", c.nodeClearedColor) &&
                    ReadString(doc, "nodeLinkInactiveColor", c.nodeLinkInactiveColor) &&
                    ReadString(doc, "nodeLinkActiveColor", c.nodeLinkActiveColor);
    if (!ok) {
        Log::Warning("SagaMap: the island colours lack a member or hold a text that is no colour; "
                     "using the scene's colours");
        return false;
    }
    out = std::move(c);
    return true;
}

bool ParseWaterColors(std::string_view text, SagaMapWaterColors& out) {
    Json doc;
    if (!ParseObject(text, "water colours", doc)) return false;
    SagaMapWaterColors c;
    // The same rule as for the islands: both members must be good or out stays as it was.
    if (!ReadList(doc, "waterMultipleColors", c.waterMultipleColors) ||
        !ReadString(doc, "waterDefaultColor", c.waterDefaultColor)) {
        Log::Warning("SagaMap: the water colours lack a member or hold a text that is no colour; "
                     "using the scene's colours");
        return false;
    }
    out = std::move(c);
    return true;
}

// An index out of range gives the first colour, not the last: with three colours, 3 and -1 both
// give colour 0. An empty list gives the default.
Color WaterColorAt(const std::vector<Color>& waterColors, Color defaultColor, bool multicolored, int i) {
    if (!multicolored) return defaultColor;
    if (waterColors.empty()) return defaultColor;
    if (i < 0 || i >= static_cast<int>(waterColors.size())) return waterColors[0];
    return waterColors[static_cast<size_t>(i)];
}

// Mode 3 takes its colour from the list, or red if the list is empty. Mode 2 is grey, and any
// other mode is red.
Color TerritoryColorAt(int mode, const std::vector<Color>& territoryColors, Color grey, Color red, int i) {
    if (mode == 3) {
        if (territoryColors.empty()) return red;
        if (i < 0 || i >= static_cast<int>(territoryColors.size())) return territoryColors[0];
        return territoryColors[static_cast<size_t>(i)];
    }
    return mode == 2 ? grey : red;
}

// Reads the same mode numbers as TerritoryColorAt; modes other than 2 and 3 keep the textured
// look.
PlatformLook PlatformLookFor(int mode) {
    if (mode == 3) return PlatformLook::Green;
    if (mode == 2) return PlatformLook::Blue;
    return PlatformLook::Textured;
}

// Wraps round the list: island 7 of 3 entries gives 1. A count of zero gives 0 instead of dividing
// by zero, so callers must still handle an empty list, as WaterColorAt does.
int CycledIndex(int island, int count) {
    if (count <= 0 || island < 0) return 0;
    return island % count;
}

// Only stores the default texts; nothing is parsed until InitJsonData.
SagaMap3DColorSetter::SagaMap3DColorSetter()
    : _islandColorsText(kSagaMapIslandColorsDefault), _waterColorsText(kSagaMapWaterColorsDefault) {}

void SagaMap3DColorSetter::InitJsonData(std::string_view remoteIslandColors, std::string_view remoteWaterColors) {
    // Tries the remote text, then the text held by this object, then the built-in default,
    // stopping at the first that parses. A failed try leaves the target unchanged. Islands and
    // water fall back separately, so a bad water text does not cost the island colours.
    if (!ParseIslandColors(remoteIslandColors, _islandColors) && !ParseIslandColors(_islandColorsText, _islandColors))
        ParseIslandColors(kSagaMapIslandColorsDefault, _islandColors);
    if (!ParseWaterColors(remoteWaterColors, _waterColors) && !ParseWaterColors(_waterColorsText, _waterColors))
        ParseWaterColors(kSagaMapWaterColorsDefault, _waterColors);
    _isInitialised = true;
}

// Returns the text, not the colour. A key it does not know, which includes the two list keys,
// gives an empty text.
std::string SagaMap3DColorSetter::FetchColor(std::string_view key) const {
    const SagaMapIslandColors& i = _islandColors;
    if (key == KEY_UNOCCUPIED_TERRITORY_GREY_COLOR) return i.unoccupiedTerritoryGreyColor;
    if (key == KEY_UNOCCUPIED_TERRITORY_RED_COLOR) return i.unoccupiedTerritoryRedColor;
    if (key == KEY_OCCUPIED_TERRITORY_BLUE_COLOR) return i.occupiedTerritoryBlueColor;
    if (key == KEY_OCCUPIED_TERRITORY_GREEN_COLOR) return i.occupiedTerritoryGreenColor;
    if (key == KEY_ISLAND_BASE_COLOR) return i.islandBaseColor;
    if (key == KEY_NODE_BASE_COLOR) return i.nodeBaseColor;
    if (key == KEY_NODE_INACTIVE_COLOR) return i.nodeInactiveColor;
    if (key == KEY_NODE_ACTIVE_COLOR) return i.nodeActiveColor;
    if (key == KEY_NODE_AVAILABLE_COLOR) return i.nodeAvailableColor;
    if (key == KEY_NODE_CLEARED_COLOR) return i.nodeClearedColor;
    if (key == KEY_NODE_LINK_INACTIVE_COLOR) return i.nodeLinkInactiveColor;
    if (key == KEY_NODE_LINK_ACTIVE_COLOR) return i.nodeLinkActiveColor;
    if (key == KEY_WATER_DEFAULT_COLOR) return _waterColors.waterDefaultColor;
    return {};
}

void SagaMap3DColorSetter::SetColor(std::string_view key, Color& out) const {
    // A text that is no colour, such as the empty one for an unknown key, becomes white.
    out = ParseHtmlColor(FetchColor(key)).value_or(Color::White());
}

void SagaMap3DColorSetter::SetColor(std::string_view key, std::vector<Color>& out) const {
    const std::vector<std::string>* list = nullptr;
    if (key == KEY_UNOCCUPIED_TERRITORY_MULTI_COLORS) list = &_islandColors.unoccupiedTerritoryMultipleColors;
    if (key == KEY_WATER_MULTI_COLORS) list = &_waterColors.waterMultipleColors;
    // Old contents go even when the key is unknown, so the caller then gets an empty list, not a
    // white one. An entry that does not parse becomes white and keeps its place, so the indexes of
    // the others do not shift.
    out.clear();
    if (!list) return;
    for (const std::string& text : *list) out.push_back(ParseHtmlColor(text).value_or(Color::White()));
}

}  // namespace sh::game::sagamap
