// The island map's colours: HTML colour texts, the two colour records as served (escaped,
// empty, malformed) with the scene's colours as the fallback, the setter's keys, and the
// water, territory and platform choices by setting.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableList.h"
#include "game/sagamap/SagaMapColors.h"

namespace sh::game::sagamap {
namespace {

// Follows a colour from text to use. ParseHtmlColor turns one text into an optional Color,
// InitJsonData reads an island record and a water record into the setter, and SetColor then
// answers by key through its output argument. InitJsonData has to run before the keys are asked
// for. The last test covers the free functions that pick one colour or platform look from values
// already parsed, using a mode, a flag or an island index.
TEST(SagaMapColors, HtmlColourTexts) {
    // Hex texts need the leading # and 3, 4, 6 or 8 digits. The short forms double each digit, so
    // the last 8 of #F008 becomes 0x88 = 136, while #FF000080 carries 0x80 = 128. Names match in
    // either case but only as a whole word, which is why "reddish" fails.
    struct Row {
        const char* text;
        bool ok;
        Color color;
    } rows[] = {
        {"#A61835", true, Color::Hex(0xA61835)},
        {"#a61835", true, Color::Hex(0xA61835)},
        {"#F00", true, Color::Hex(0xFF0000)},
        {"#FF000080", true, Color(1, 0, 0, 128 / 255.0f)},
        {"#F008", true, Color(1, 0, 0, 136 / 255.0f)},
        {"red", true, Color::Hex(0xFF0000)},
        {"Grey", true, Color::Hex(0x808080)},
        {"", false, {}},
        {"#", false, {}},
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"A61835", false, {}},
        {"reddish", false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto c = ParseHtmlColor(r.text);
        // A mismatch ends the test here, so the dereference below cannot reach an empty optional.
        ASSERT_EQ(c.has_value(), r.ok);
        if (r.ok) {
            EXPECT_EQ(*c, r.color);
        }
    }
}

TEST(SagaMapColors, TheSetterAnswersEveryKeyFromTheServedText) {
    SagaMap3DColorSetter setter;
    setter.InitJsonData(kSagaMapIslandColorsDefault, kSagaMapWaterColorsDefault);
    ASSERT_TRUE(setter.IsInitialised());
    struct Row {
        const char* key;
        uint32_t rgb;
    } rows[] = {
        {SagaMap3DColorSetter::KEY_UNOCCUPIED_TERRITORY_GREY_COLOR, 0xB7B7B7},
        {SagaMap3DColorSetter::KEY_UNOCCUPIED_TERRITORY_RED_COLOR, 0xA61835},
        {SagaMap3DColorSetter::KEY_OCCUPIED_TERRITORY_BLUE_COLOR, 0x0062D4},
        {SagaMap3DColorSetter::KEY_OCCUPIED_TERRITORY_GREEN_COLOR, 0x1E6C00},
        {SagaMap3DColorSetter::KEY_ISLAND_BASE_COLOR, 0x9C9C9C},
        {SagaMap3DColorSetter::KEY_NODE_BASE_COLOR, 0x00207B},
        {SagaMap3DColorSetter::KEY_NODE_INACTIVE_COLOR, 0x2B88CC},
        {SagaMap3DColorSetter::KEY_NODE_ACTIVE_COLOR, 0xC0140C},
        {SagaMap3DColorSetter::KEY_NODE_AVAILABLE_COLOR, 0xC55D00},
        {SagaMap3DColorSetter::KEY_NODE_CLEARED_COLOR, 0x00AB01},
        {SagaMap3DColorSetter::KEY_NODE_LINK_INACTIVE_COLOR, 0x373737},
        {SagaMap3DColorSetter::KEY_NODE_LINK_ACTIVE_COLOR, 0xCAB800},
        {SagaMap3DColorSetter::KEY_WATER_DEFAULT_COLOR, 0x00A0FF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        Color c;
        setter.SetColor(r.key, c);
        EXPECT_EQ(c, Color::Hex(r.rgb));
    }
    // The list keys go through the overload that takes a vector. The same vector is reused for the
    // water list and shrinks from 6 entries to 4, so the call replaces the contents and does not
    // append.
    std::vector<Color> list;
    setter.SetColor(SagaMap3DColorSetter::KEY_UNOCCUPIED_TERRITORY_MULTI_COLORS, list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[3], Color::Hex(0xFFCBFC));
    setter.SetColor(SagaMap3DColorSetter::KEY_WATER_MULTI_COLORS, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], Color::Hex(0x42DDA8));
    // Starts as transparent black, so that opaque white can only have come from the call, alpha
    // included.
    Color unknown{0, 0, 0, 0};
    setter.SetColor("NoSuchColor", unknown);
    EXPECT_EQ(unknown, Color::White()) << "a key not in the table is opaque white";
    // FetchColor returns the stored text and not a Color, so a missing key shows as an empty text
    // here and as white only through SetColor.
    EXPECT_EQ(setter.FetchColor("NoSuchColor"), "");
}

TEST(SagaMapColors, UnusableTextsFallBackToTheSceneColours) {
    // The raw string keeps its backslashes, so the setter receives literal \" sequences and must
    // unescape them before the record parses as JSON.
    const std::string escapedWater = R"({\"waterMultipleColors\": [\"#112233\"], \"waterDefaultColor\": \"#445566\"})";
    // A record is accepted whole or not at all. The fourth row has a valid nodeActiveColor but
    // lacks the other fields, so 123456 is dropped for the fallback; one bad entry in a water
    // list, or a plain text where the list belongs, likewise discards the valid 445566 beside it.
    struct Row {
        std::string island, water;
        uint32_t nodeActive, waterDefault;
        bool logs;
    } rows[] = {
        {R"({"unoccupiedTerritoryMultipleColors": ["#000001"], "unoccupiedTerritoryGreyColor": "#000002",
             "unoccupiedTerritoryRedColor": "#000003", "occupiedTerritoryBlueColor": "#000004",
             "occupiedTerritoryGreenColor": "#000005", "islandBaseColor": "#000006", "nodeBaseColor": "#000007",
             "nodeInactiveColor": "#000008", "nodeActiveColor": "#123456", "nodeAvailableColor": "#00000A",
             "nodeClearedColor": "#00000B", "nodeLinkInactiveColor": "#00000C", "nodeLinkActiveColor": "#00000D"})",
         escapedWater, 0x123456, 0x445566, false},
        {"", "", 0xC0140C, 0x00A0FF, false},                           // empty: the scene's texts, quietly
        {"{not json", "[]", 0xC0140C, 0x00A0FF, true},                  // malformed
        {R"({"nodeActiveColor": "#123456"})", R"({"waterDefaultColor": "#445566"})", 0xC0140C, 0x00A0FF, true},
        {"", R"({"waterMultipleColors": ["#112233", "bluish"], "waterDefaultColor": "#445566"})", 0xC0140C,
         0x00A0FF, true},
        {"", R"({"waterMultipleColors": "#112233", "waterDefaultColor": "#445566"})", 0xC0140C, 0x00A0FF, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.island + " | " + r.water);
        // Created anew for each row and ahead of InitJsonData, so that a message from an earlier
        // row cannot satisfy the check below.
        LogCapture log;
        SagaMap3DColorSetter setter;
        setter.InitJsonData(r.island, r.water);
        Color active, water;
        // One key is read from each record, because the two are parsed separately and either can
        // fall back.
        setter.SetColor(SagaMap3DColorSetter::KEY_NODE_ACTIVE_COLOR, active);
        setter.SetColor(SagaMap3DColorSetter::KEY_WATER_DEFAULT_COLOR, water);
        EXPECT_EQ(active, Color::Hex(r.nodeActive));
        EXPECT_EQ(water, Color::Hex(r.waterDefault));
        // An empty record is a normal case and must stay silent; a record that is present but
        // unusable must be logged.
        EXPECT_EQ(log.Contains("SagaMap:"), r.logs);
    }
    // A scene text that is itself unusable still leaves the built-in colours.
    SagaMap3DColorSetter broken;
    broken._islandColorsText = "{";
    // Empty records send the setter to its own texts, and the island one has just been made
    // unparsable. The expected 00AB01 therefore comes from a third layer beneath the served and
    // the scene texts.
    broken.InitJsonData("", "");
    Color c;
    broken.SetColor(SagaMap3DColorSetter::KEY_NODE_CLEARED_COLOR, c);
    EXPECT_EQ(c, Color::Hex(0x00AB01));
}

TEST(SagaMapColors, WaterTerritoryAndPlatformBySetting) {
    const std::vector<Color> water{Color::Hex(0x00B7FF), Color::Hex(0xFFBDFC)};
    const Color def = Color::Hex(0x00A0FF);
    // With the flag off the index is ignored and the default is returned, even though entry 1
    // exists.
    EXPECT_EQ(WaterColorAt(water, def, false, 1), def);
    EXPECT_EQ(WaterColorAt(water, def, true, 1), water[1]);
    EXPECT_EQ(WaterColorAt(water, def, true, 2), water[0]) << "beyond the list: the first";
    // An empty list has no first entry to fall back on, so the default is used despite the flag.
    EXPECT_EQ(WaterColorAt({}, def, true, 0), def);

    std::vector<Color> six;
    // Six distinct colours, entry i holding the value i + 1, so a wrong index cannot pass by
    // coincidence.
    for (uint32_t i = 1; i <= 6; ++i) six.push_back(Color::Hex(i));
    const Color grey = Color::Hex(0xB7B7B7), red = Color::Hex(0xA61835);
    // Mode 3 picks from the list, mode 2 gives grey, and the other modes tried, 0 and 7 included,
    // give red. Wrapping is the job of CycledIndex: it turns 6 of 6 into 0. TerritoryColorAt
    // itself does not wrap, since a raw 9 gives the first colour where 9 % 6 would give the
    // fourth.
    struct Row {
        int mode, island;
        Color color;
    } rows[] = {
        {3, CycledIndex(4, 6), six[4]}, {3, CycledIndex(5, 6), six[5]},  // islands five and six
        {3, CycledIndex(6, 6), six[0]}, {3, 9, six[0]},
        {2, 4, grey}, {1, 4, red}, {0, 0, red}, {7, 2, red},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " island " << r.island);
        EXPECT_EQ(TerritoryColorAt(r.mode, six, grey, red, r.island), r.color);
    }
    EXPECT_EQ(PlatformLookFor(3), PlatformLook::Green);
    EXPECT_EQ(PlatformLookFor(2), PlatformLook::Blue);
    EXPECT_EQ(PlatformLookFor(1), PlatformLook::Textured);
    // Values outside the known modes, negative ones too, end in the textured look.
    EXPECT_EQ(PlatformLookFor(-4), PlatformLook::Textured);
    // A count of zero must not reach a modulo. The 0 returned is then no valid position, so
    // whoever indexes a list with it has to handle the empty list first.
    EXPECT_EQ(CycledIndex(3, 0), 0);
}

}  // namespace
}  // namespace sh::game::sagamap
