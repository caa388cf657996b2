/*
 * Turns the skin JSON into a catalogue that other code can index: it comes back with at least one
 * skin and one tab, and with skin tabs in range. Each entry is read on its own, and the small
 * parsers report bad data by throwing BadEntry, which the loading loop catches so that one faulty
 * skin doesn't take the others with it. Optional fields fall back to defaults or to fields read
 * just before them.
 */
#include "game/skins/HoleSkinCatalogue.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"

namespace sh::game {

namespace {

using namespace content_json;

// The position in kNames is the stored pattern number ("dots" gives 2), so reordering the names
// changes what existing skins look like. An unknown name rejects the whole skin.
int PatternIndex(const std::string& name) {
    static const char* const kNames[] = {"solid", "stripes", "dots", "checker", "gradient", "zigzag", "double", "spiral"};
    for (int i = 0; i < 8; ++i)
        if (name == kNames[i]) return i;
    throw BadEntry("unknown rim pattern \"" + name + "\"");
}

SkinTrim TrimKind(const std::string& name) {
    if (name == "none" || name.empty()) return SkinTrim::None;
    if (name == "sparkle") return SkinTrim::Sparkle;
    if (name == "embers") return SkinTrim::Embers;
    if (name == "bubbles") return SkinTrim::Bubbles;
    if (name == "petals") return SkinTrim::Petals;
    if (name == "snow") return SkinTrim::Snow;
    throw BadEntry("unknown trim \"" + name + "\"");
}

HoleSkinLook ReadLook(const Json& j, std::string_view ctx) {
    HoleSkinLook l;
    if (!j.is_object()) throw BadEntry("no look");
    l.ring = OptColor(j, "ring", l.ring, ctx);
    // `ring2` and `trimColor` fall back to the ring colour just read, so `ring` has to come first.
    // A look that gives only `ring` is single-coloured.
    l.ring2 = OptColor(j, "ring2", l.ring, ctx);
    l.pattern = PatternIndex(OptString(j, "pattern", "solid", ctx));
    l.patternCount = OptFloat(j, "count", 0, ctx);
    l.rimWidth = OptFloat(j, "rim", 1, ctx);
    l.wall = OptColor(j, "wall", l.wall, ctx);
    l.trim = TrimKind(OptString(j, "trim", "none", ctx));
    l.trimColor = OptColor(j, "trimColor", l.ring, ctx);
    return l;
}

HoleSkinInfo ReadSkin(const Json& j) {
    if (!j.is_object()) throw BadEntry("not an object");
    HoleSkinInfo s;
    s.uid = OptString(j, "UID", "", "hole skin");
    if (s.uid.empty()) throw BadEntry("no UID");
    const std::string ctx = "hole skin " + s.uid;
    s.name = OptString(j, "name", s.uid, ctx);
    s.tab = OptInt(j, "tab", 0, ctx);
    // The record is wrapped as a one-item save text so it goes through the same parser as the
    // player's saved data. An absent record becomes "{}".
    const std::string record = j.contains("record") ? j["record"].dump() : std::string("{}");
    ShopSavedData parsed = ReadShopSavedData("{\"shopItems\":[" + record + "]}", ctx);
    if (parsed.shopItems.size() != 1) throw BadEntry("no record");
    s.shipped = parsed.shopItems[0];
    // The entry's own UID wins over whatever the record holds, so the skin and its record cannot
    // disagree.
    s.shipped.UID = s.uid;
    if (j.contains("perks") && j["perks"].is_object()) {
        const Json& p = j["perks"];
        s.perks.sizePerk = OptFloat(p, "sizePerk", 0, ctx);
        s.perks.powerPerk = OptFloat(p, "powerPerk", 0, ctx);
        s.perks.timerPerk = OptFloat(p, "timerPerk", 0, ctx);
        s.perks.speedPerk = OptFloat(p, "speedPerk", 0, ctx);
    }
    s.perkDescription = OptString(j, "perkDescription", "", ctx);
    // Defaults to the normal description, which must therefore be read first.
    s.perkDescription_Fuel = OptString(j, "perkDescription_Fuel", s.perkDescription, ctx);
    s.canBeRVBased = OptBool(j, "canBeRVBased", false, ctx);
    s.isUnlockedForVIP = OptBool(j, "isUnlockedForVIP", false, ctx);
    // Without a "look" a null value is passed on, which ReadLook rejects, so the skin is skipped.
    s.look = ReadLook(j.contains("look") ? j["look"] : Json(), ctx);
    s.icon = OptString(j, "icon", "", ctx);
    return s;
}

HoleSkinInfo DefaultSkin() {
    HoleSkinInfo s;
    s.uid = "HoleSkin_Classic";
    s.name = "Classic";
    s.shipped.UID = s.uid;
    s.shipped.isUnlocked = true;
    s.shipped.unlocksAtLevel = -1;
    return s;
}

}  // namespace

std::shared_ptr<const HoleSkinCatalogue> LoadHoleSkinCatalogue(std::string_view resourcePath) {
    auto out = std::make_shared<HoleSkinCatalogue>();
    auto asset = Resources::Load(resourcePath);
    std::optional<Json> doc;
    if (!asset)
        Log::Error("hole skins: \"", resourcePath, "\" is missing; only the default skin is available");
    else
        doc = Parse(asset->text, "hole skins");
    if (doc && doc->is_object()) {
        if (doc->contains("tabs") && (*doc)["tabs"].is_array())
            for (const Json& t : (*doc)["tabs"])
                if (t.is_string()) out->tabs.push_back(t.get<std::string>());
        if (doc->contains("skins") && (*doc)["skins"].is_array()) {
            int n = 0;
            for (const Json& j : (*doc)["skins"]) {
                try {
                    out->skins.push_back(ReadSkin(j));
                } catch (const BadEntry& e) {
                    Log::Error("hole skins: entry ", n, " skipped: ", e.what());
                }
                // Counts skipped entries too, so the logged number is the zero-based position in
                // the file.
                ++n;
            }
        }
    }
    if (out->skins.empty()) out->skins.push_back(DefaultSkin());
    if (out->tabs.empty()) out->tabs.push_back("SKINS");
    // Runs after the default tab is added, because std::clamp needs an upper bound that isn't
    // below 0. With three tabs, 7 becomes 2 and -1 becomes 0.
    for (HoleSkinInfo& s : out->skins) s.tab = std::clamp(s.tab, 0, static_cast<int>(out->tabs.size()) - 1);
    return out;
}

}  // namespace sh::game
