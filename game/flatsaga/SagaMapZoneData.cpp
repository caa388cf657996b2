/*
 * Reads the map's colours and decorations from JSON text and fills any gaps from a built-in look.
 * LoadFlatSagaLook fetches the text, ParseFlatSagaLook checks it part by part, and ReadColor
 * handles the single named colours. Zones, section colours and the last blend colour each fall
 * back on their own, so one bad part does not discard the others. The result holds at least one
 * zone and one section colour.
 */
#include "game/flatsaga/SagaMapZoneData.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/sagamap/SagaMapColors.h"

namespace sh::game {

namespace {

using nlohmann::json;

// On failure `out` keeps its old value, so the caller has to drop the entry or supply a default. A
// value that is not a string fails like a badly written colour.
bool ReadColor(const json& j, const char* member, Color& out, const std::string& where) {
    // operator[] on a const json object requires the key to exist, so this test comes first.
    if (!j.contains(member)) {
        Log::Warning(where, ": no \"", member, "\"");
        return false;
    }
    const std::optional<Color> color =
        j[member].is_string() ? sagamap::ParseHtmlColor(j[member].get<std::string>()) : std::nullopt;
    if (!color) {
        Log::Warning(where, ": \"", member, "\" is not a colour like \"#A0C4FF\"");
        return false;
    }
    out = *color;
    return true;
}

}  // namespace

FlatSagaLook BuiltInFlatSagaLook() {
    FlatSagaLook look;
    SagaMapZoneData meadow;
    meadow.sectionColor = Color(0.74f, 0.92f, 0.77f);
    // The sole zone is its own neighbour, so all three colours are equal.
    meadow.previousSectionColor = meadow.sectionColor;
    meadow.nextSectionColor = meadow.sectionColor;
    meadow.bgItems = {"saga_tree", "saga_bush", "saga_flower", "saga_rock"};
    look.zoneData = {meadow};
    look.sectionColors = {Color(0.55f, 0.76f, 0.58f)};
    look.lastSectionBlendColor = Color(0.90f, 0.93f, 0.98f);
    return look;
}

FlatSagaLook ParseFlatSagaLook(std::string_view text, std::string_view where) {
    const std::string w(where);
    // The false argument turns parse exceptions off; bad syntax gives a discarded value instead,
    // which is tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(w, " is not a JSON object; the built-in saga map look is used");
        return BuiltInFlatSagaLook();
    }
    const FlatSagaLook builtIn = BuiltInFlatSagaLook();
    FlatSagaLook look;
    if (doc.contains("zones") && doc["zones"].is_array()) {
        int i = 0;
        for (const json& z : doc["zones"]) {
            // Skipped zones are counted too, so log lines give the position in the file. The list
            // itself closes up: if zone 1 of 0, 1 and 2 is bad, zone 2 lands at index 1.
            const std::string at = w + " zone " + std::to_string(i++);
            SagaMapZoneData zone;
            // The chain stops at the first bad colour, so at most one colour per zone is reported,
            // and a zone is kept with all three colours or not at all.
            if (!z.is_object() || !ReadColor(z, "sectionColor", zone.sectionColor, at) ||
                !ReadColor(z, "previousSectionColor", zone.previousSectionColor, at) ||
                !ReadColor(z, "nextSectionColor", zone.nextSectionColor, at)) {
                Log::Warning(at, " is skipped");
                continue;
            }
            // Decorations are optional: a zone without this list is kept with no pictures, and
            // entries that are not strings are dropped without a log line.
            if (z.contains("bgItems") && z["bgItems"].is_array())
                for (const json& item : z["bgItems"])
                    if (item.is_string()) zone.bgItems.push_back(item.get<std::string>());
            look.zoneData.push_back(std::move(zone));
        }
    }
    if (look.zoneData.empty()) {
        Log::Error(w, ": no usable zones; the built-in zone is used");
        look.zoneData = builtIn.zoneData;
    }
    if (doc.contains("sectionColors") && doc["sectionColors"].is_array()) {
        for (const json& c : doc["sectionColors"]) {
            const std::optional<Color> color = c.is_string() ? sagamap::ParseHtmlColor(c.get<std::string>()) : std::nullopt;
            if (color)
                look.sectionColors.push_back(*color);
            else
                Log::Warning(w, ": a section colour that is not like \"#A0C4FF\" is skipped");
        }
    }
    if (look.sectionColors.empty()) {
        Log::Warning(w, ": no section colours; the built-in one is used");
        look.sectionColors = builtIn.sectionColors;
    }
    // A failed read leaves the default white in place, which the built-in colour then replaces.
    if (!ReadColor(doc, "lastSectionBlendColor", look.lastSectionBlendColor, w))
        look.lastSectionBlendColor = builtIn.lastSectionBlendColor;
    return look;
}

FlatSagaLook LoadFlatSagaLook(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("saga map look \"", resourcePath, "\" not found; the built-in look is used");
        return BuiltInFlatSagaLook();
    }
    return ParseFlatSagaLook(asset->text, resourcePath);
}

}  // namespace sh::game
