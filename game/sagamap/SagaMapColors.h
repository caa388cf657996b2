#pragma once
// The island map's colours: the two colour records read from their JSON texts (island,
// territory, node and link colours; water colours), HTML colour notation, and the colour
// setter that answers a colour by its key, falling back to the scene's own text when a
// remote text is empty or unusable.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game::sagamap {

struct SagaMapIslandColors {
    std::vector<std::string> unoccupiedTerritoryMultipleColors;
    std::string unoccupiedTerritoryGreyColor;
    std::string unoccupiedTerritoryRedColor;
    std::string occupiedTerritoryBlueColor;
    std::string occupiedTerritoryGreenColor;
    std::string islandBaseColor;
    std::string nodeBaseColor;
    std::string nodeInactiveColor;
    std::string nodeActiveColor;
    std::string nodeAvailableColor;
    std::string nodeClearedColor;
    std::string nodeLinkInactiveColor;
    std::string nodeLinkActiveColor;
};

struct SagaMapWaterColors {
    std::vector<std::string> waterMultipleColors;
    std::string waterDefaultColor;
};

// HTML colour notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the basic colour names
// ("red", "cyan", "grey", ...), case-insensitive; nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

// Parsers of the remote texts, backslashes removed first. False (quietly for an empty text,
// with a log line otherwise) when the text is not a JSON object, or a member is missing, of
// the wrong type or not a colour; `out` is untouched on false.
bool ParseIslandColors(std::string_view text, SagaMapIslandColors& out);
bool ParseWaterColors(std::string_view text, SagaMapWaterColors& out);

// Island i's water: `waterColors[i]` (the first when i is beyond the list) when the water is
// multicoloured, else the default water colour.
Color WaterColorAt(const std::vector<Color>& waterColors, Color defaultColor, bool multicolored, int i);
// Island i's unoccupied territory by the territory colour mode: 3 one colour per island
// (the first when i is beyond the list), 2 grey, anything else red.
Color TerritoryColorAt(int mode, const std::vector<Color>& territoryColors, Color grey, Color red, int i);
// The occupied platform look by the occupied colour mode: 3 green, 2 blue, anything else
// textured (edges and nodes each have their own).
enum class PlatformLook { Textured, Blue, Green };
PlatformLook PlatformLookFor(int mode);
// The colour indices of island `island` (0-based): each counter goes back to 0 when it reaches
// the length of its list (`count` of 0 keeps it at 0).
int CycledIndex(int island, int count);

// Answers the map's colours by key, from the remote texts or, where one is unusable, the
// scene's own texts (the defaults).
class SagaMap3DColorSetter {
public:
    static constexpr const char* KEY_UNOCCUPIED_TERRITORY_MULTI_COLORS = "UnoccupiedMultiColors";
    static constexpr const char* KEY_UNOCCUPIED_TERRITORY_GREY_COLOR = "UnoccupiedGreyColor";
    static constexpr const char* KEY_UNOCCUPIED_TERRITORY_RED_COLOR = "UnoccupiedRedColor";
    static constexpr const char* KEY_OCCUPIED_TERRITORY_BLUE_COLOR = "OccupiedBlueColor";
    static constexpr const char* KEY_OCCUPIED_TERRITORY_GREEN_COLOR = "OccupiedGreenColor";
    static constexpr const char* KEY_ISLAND_BASE_COLOR = "IslandBaseColor";
    static constexpr const char* KEY_NODE_BASE_COLOR = "NodeBaseColor";
    static constexpr const char* KEY_NODE_INACTIVE_COLOR = "NodeInactiveColor";
    static constexpr const char* KEY_NODE_ACTIVE_COLOR = "NodeActiveColor";
    static constexpr const char* KEY_NODE_AVAILABLE_COLOR = "NodeAvailableColor";
    static constexpr const char* KEY_NODE_CLEARED_COLOR = "NodeClearedColor";
    static constexpr const char* KEY_NODE_LINK_INACTIVE_COLOR = "NodeLinkInactiveColor";
    static constexpr const char* KEY_NODE_LINK_ACTIVE_COLOR = "NodeLinkActiveColor";
    static constexpr const char* KEY_WATER_MULTI_COLORS = "WaterMultiColors";
    static constexpr const char* KEY_WATER_DEFAULT_COLOR = "WaterDefaultColor";

    // The scene's text assets (the defaults unless a scene sets others).
    std::string _islandColorsText;
    std::string _waterColorsText;

    SagaMap3DColorSetter();

    // Reads the remote texts, each falling back to its scene text (then to the built-in
    // colours) when empty or unusable.
    void InitJsonData(std::string_view remoteIslandColors, std::string_view remoteWaterColors);
    bool IsInitialised() const { return _isInitialised; }

    // The colour text the key names ("" for a key not in the table).
    std::string FetchColor(std::string_view key) const;
    // The colour the key names; opaque white for a key not in the table or a text that is
    // no colour.
    void SetColor(std::string_view key, Color& out) const;
    void SetColor(std::string_view key, std::vector<Color>& out) const;

    const SagaMapIslandColors& islandColors() const { return _islandColors; }
    const SagaMapWaterColors& waterColors() const { return _waterColors; }

private:
    SagaMapIslandColors _islandColors;
    SagaMapWaterColors _waterColors;
    bool _isInitialised = false;
};

}  // namespace sh::game::sagamap
