/*
 * Builds the weapon catalogue from JSON text so that each kind has an entry whatever the text
 * holds. ParseWeaponCatalogue first fills the kinds from the built-in table, then overwrites those
 * the list describes. ParseWeapon starts from the built-in entry and replaces its values step by
 * step, logging where a number is out of range or an expected one is missing. LoadWeaponCatalogue
 * sits on top: it fetches the text through Resources and keeps the last result in function
 * statics, so repeated loads of the same asset share one catalogue.
 */
#include "game/content/WeaponCatalogue.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"
#include "game/content/ModelParse.h"

namespace sh::game {

using namespace content_json;

namespace {

// One row feeds several WeaponInfo fields: score also becomes killPower, radius sets both the
// footprint and the ground radius, and minHole sets both hole sizes. The kind is the row index, so
// rows must stay in kind order.
struct BuiltIn {
    int score, coins, bonus;
    float minHole, radius, height, mass, newSizeFactor;
    uint32_t color;
};
// Safety net for a kind missing from the catalogue file; the file is the real source.
constexpr BuiltIn kBuiltIn[kWeaponKindCount] = {
    {2, 1, 10, 0.12f, 0.35f, 0.7f, 0.1f, 1.0f, 0xE0B24A},
    {3, 1, 12, 0.12f, 0.4f, 0.8f, 0.15f, 1.0f, 0xE8413C},
    {4, 2, 15, 0.12f, 0.5f, 0.12f, 0.2f, 0.73f, 0xB9C3CF},
    {6, 2, 20, 0.16f, 0.65f, 1.3f, 0.6f, 0.78f, 0x6F7F3A},
    {8, 3, 22, 0.16f, 0.7f, 1.4f, 0.6f, 0.8f, 0xE0302A},
    {12, 4, 30, 0.25f, 1.0f, 0.35f, 1.0f, 0.645f, 0x2B2D33},
    {15, 5, 35, 0.25f, 1.05f, 0.4f, 1.5f, 0.58f, 0x6F7F3A},
    {20, 6, 45, 0.35f, 1.45f, 0.4f, 2.0f, 0.6f, 0x474B53},
    {25, 7, 50, 0.35f, 1.3f, 2.6f, 3.0f, 0.7f, 0xD8322C},
    {35, 9, 60, 0.43f, 1.75f, 1.0f, 4.0f, 0.85f, 0xF28C28},
    {50, 12, 80, 0.51f, 2.2f, 1.7f, 6.0f, 0.975f, 0xF7D038},
    {80, 18, 120, 0.67f, 2.9f, 2.2f, 20.0f, 1.0f, 0x4E9A3F},
    {120, 25, 150, 0.83f, 3.6f, 1.8f, 15.0f, 1.0f, 0xA7B1BD},
};

// For stats an entry is expected to carry: an absent key is logged here, while callers that use
// OptFloat directly treat the key as optional.
float StatFloat(const Json& j, const char* key, float fallback, std::string_view ctx) {
    if (!j.contains(key)) {
        Log::Warning(ctx, ": '", key, "' is missing; using the built-in value");
        return fallback;
    }
    return OptFloat(j, key, fallback, ctx);
}

int StatInt(const Json& j, const char* key, int fallback, std::string_view ctx) {
    if (!j.contains(key)) {
        Log::Warning(ctx, ": '", key, "' is missing; using the built-in value");
        return fallback;
    }
    return OptInt(j, key, fallback, ctx);
}

// Scores and prices the game adds up: a weapon worth nothing (or less) can never fill the
// power bar, and sums of huge ones overflow.
template <typename T>
T InRange(T v, T lo, T hi, T fallback, const char* key, std::string_view ctx) {
    // Both ends are allowed, so with 1..100000 the value 1 passes and 0 does not. A NaN fails the
    // test and gets the fallback.
    if (v >= lo && v <= hi) return v;
    Log::Warning(ctx, ": '", key, "' = ", v, " is outside ", lo, "..", hi, "; using the built-in value ", fallback);
    return fallback;
}

WeaponInfo ParseWeapon(const Json& j, WeaponType type, std::string_view ctx) {
    // w is complete from the start, and its current values serve as the defaults below, so a key
    // left out keeps the built-in value.
    WeaponInfo w = FallbackWeaponInfo(type);
    const int level = OptInt(j, "level", w.level, ctx);
    // The level follows from the kind: a different number in the file is only reported and is not
    // copied into w.
    if (level != w.level)
        Log::Warning(ctx, ": 'level' must be kind + 1 (", w.level, "), not ", level, "; corrected");
    const WeaponInfo builtIn = FallbackWeaponInfo(type);
    w.CollectibleScore = InRange(StatInt(j, "CollectibleScore", w.CollectibleScore, ctx), 1, kMaxWeaponScore,
                                 builtIn.CollectibleScore, "CollectibleScore", ctx);
    // Not derived from the score just read: a Bullet entry with CollectibleScore 10 and no
    // killPower keeps the built-in killPower of 2. Unlike the score, 0 is allowed.
    w.killPower = InRange(StatFloat(j, "killPower", w.killPower, ctx), 0.0f, float(kMaxWeaponScore),
                          builtIn.killPower, "killPower", ctx);
    w.collectibleCoinsValue = InRange(StatInt(j, "collectibleCoinsValue", w.collectibleCoinsValue, ctx), 0,
                                      kMaxWeaponScore, builtIn.collectibleCoinsValue, "collectibleCoinsValue", ctx);
    w.bonusScore = InRange(StatInt(j, "bonusScore", w.bonusScore, ctx), 0, kMaxWeaponScore, builtIn.bonusScore,
                           "bonusScore", ctx);
    w.isBonusItem = OptBool(j, "isBonusItem", w.isBonusItem, ctx);
    w.minHoleSizeForMagnet = StatFloat(j, "minHoleSizeForMagnet", w.minHoleSizeForMagnet, ctx);
    w.powerTextName = OptString(j, "powerTextName", w.powerTextName, ctx);
    w.skinPowerPerk = OptFloatList(j, "skinPowerPerk", w.skinPowerPerk, ctx);
    w.mass = StatFloat(j, "mass", w.mass, ctx);
    w.newItemsSizeFactor = InRange(OptFloat(j, "newItemsSizeFactor", w.newItemsSizeFactor, ctx), 0.05f, 20.0f,
                                   builtIn.newItemsSizeFactor, "newItemsSizeFactor", ctx);
    if (auto it = j.find("footprint"); it != j.end() && it->is_object()) {
        const std::string fctx = std::string(ctx) + ".footprint";
        w.footprintRadius = StatFloat(*it, "radius", w.footprintRadius, fctx);
        w.groundRadius = StatFloat(*it, "groundRadius", w.groundRadius, fctx);
        w.height = StatFloat(*it, "height", w.height, fctx);
        w.minHoleSize = StatFloat(*it, "minHoleSize", w.minHoleSize, fctx);
    } else {
        Log::Warning(ctx, ": 'footprint' is missing; using the built-in size");
    }
    // The four sizes and the mass stand or fall together: a height of 60 also puts back the radii,
    // the hole size and the mass. The test is a negated "all good", so a NaN in one of them fails
    // it too.
    if (!(w.footprintRadius > 0 && w.groundRadius > 0 && w.height > 0 && w.minHoleSize > 0 && w.mass > 0 &&
          w.footprintRadius <= kMaxWeaponSize && w.groundRadius <= kMaxWeaponSize && w.height <= kMaxWeaponSize &&
          w.minHoleSize <= kMaxWeaponSize && w.mass <= 1e5f)) {
        Log::Warning(ctx, ": sizes must be 0..", kMaxWeaponSize, " and mass 0..100000, above 0; using the built-in values");
        const WeaponInfo b = FallbackWeaponInfo(type);
        w.footprintRadius = b.footprintRadius;
        w.groundRadius = b.groundRadius;
        w.height = b.height;
        w.minHoleSize = b.minHoleSize;
        w.mass = b.mass;
    }
    if (auto it = j.find("battlePose"); it != j.end() && it->is_object()) {
        const std::string pctx = std::string(ctx) + ".battlePose";
        w.battlePose.position = OptVec3(*it, "at", {}, pctx);
        w.battlePose.rotation = OptVec3(*it, "rot", {}, pctx);
        w.battlePose.scale = OptFloat(*it, "scale", 1, pctx);
    }
    const auto skins = j.find("skins");
    // Skin 0 must be settled first because later skins may copy it. If the file holds only
    // "crazy", the default look stays the built-in box, "realistic" copies that box and "crazy"
    // gets its own model.
    for (int s = 0; s < kWeaponSkinCount; ++s) {
        const std::string skinName(WeaponSkinName(static_cast<WeaponSkin>(s)));
        const std::string sctx = std::string(ctx) + ".skins." + skinName;
        if (skins != j.end() && skins->is_object() && skins->contains(skinName)) {
            ModelDesc m = ParseModel((*skins)[skinName], sctx);
            // ParseModel only logs broken parts, so an empty list is the sign that nothing usable
            // was read; such a skin counts as missing.
            if (!m.parts.empty()) {
                w.skins[s] = std::move(m);
                continue;
            }
        }
        // A missing look borrows the default one, or keeps the built-in box.
        Log::Warning(sctx, ": no model; using ", s > 0 ? "the default look" : "a plain box");
        if (s > 0) w.skins[s] = w.skins[0];
    }
    return w;
}

}  // namespace

// A value outside the enumeration gives the default look. The reference points into this
// WeaponInfo and is valid only as long as it is.
const ModelDesc& WeaponInfo::Skin(WeaponSkin skin) const {
    const int i = static_cast<int>(skin);
    return skins[i >= 0 && i < kWeaponSkinCount ? i : 0];
}

float WeaponInfo::FetchSkinPowerPerk(int skinIndex) const {
    // Must come before the clamp: with no entries, last would be -1 and the clamp bounds would be
    // reversed.
    if (skinPowerPerk.empty()) return 0;
    const int last = static_cast<int>(skinPowerPerk.size()) - 1;
    // With two entries, index 5 reads entry 1 and index -1 reads entry 0.
    return skinPowerPerk[std::clamp(skinIndex, 0, last)];
}

// An invalid kind gives the entry of kind 0. The reference lives as long as the catalogue, so
// callers must keep the shared pointer while they use it.
const WeaponInfo& WeaponCatalogue::Get(WeaponType type) const {
    const int i = static_cast<int>(type);
    return weapons_[IsValidWeaponKind(i) ? i : 0];
}

WeaponInfo FallbackWeaponInfo(WeaponType type) {
    // Settled once here, so the type, name, level and table row below agree even when the value
    // passed in is invalid.
    const int k = IsValidWeaponKind(static_cast<int>(type)) ? static_cast<int>(type) : 0;
    const BuiltIn& b = kBuiltIn[k];
    WeaponInfo w;
    w.type = static_cast<WeaponType>(k);
    w.name = std::string(WeaponTypeName(w.type));
    w.level = k + 1;
    w.CollectibleScore = b.score;
    w.killPower = static_cast<float>(b.score);
    w.collectibleCoinsValue = b.coins;
    w.bonusScore = b.bonus;
    w.minHoleSizeForMagnet = b.minHole;
    w.powerTextName = k >= static_cast<int>(WeaponType::Nuke) ? "PowerTextBig" : "PowerText";
    w.footprintRadius = b.radius;
    w.groundRadius = b.radius;
    w.height = b.height;
    w.minHoleSize = b.minHole;
    w.mass = b.mass;
    w.newItemsSizeFactor = b.newSizeFactor;
    ModelPart box;
    box.shape = PartShape::Box;
    // The half side is 0.7 of the radius, which puts the corners at about 0.99 of it, just inside
    // the footprint circle. A Bullet with radius 0.35 gets a box 0.49 wide and 0.7 high.
    box.size = {b.radius * 1.4f, b.height, b.radius * 1.4f};
    // Lifted by half its height so that a box centred on its origin stands on y = 0.
    box.position = {0, b.height * 0.5f, 0};
    box.color = Color::Hex(b.color);
    // Each skin gets the box, which is why ParseWeapon can leave skin 0 alone when its model is
    // missing.
    for (ModelDesc& m : w.skins) m.parts = {box};
    return w;
}

std::shared_ptr<const WeaponCatalogue> ParseWeaponCatalogue(const std::string& text, std::string_view what) {
    std::array<WeaponInfo, kWeaponKindCount> weapons;
    std::array<bool, kWeaponKindCount> found{};
    // Done before the text is looked at, so text that does not parse still yields a full
    // catalogue.
    for (int k = 0; k < kWeaponKindCount; ++k) weapons[k] = FallbackWeaponInfo(static_cast<WeaponType>(k));

    const std::optional<Json> doc = Parse(text, what);
    // Points into doc, which therefore has to stay alive until the loop below is done.
    const Json* list = nullptr;
    if (doc) {
        if (doc->is_object() && doc->contains("weapons") && (*doc)["weapons"].is_array())
            list = &(*doc)["weapons"];
        else
            Log::Error(what, ": 'weapons' must be a list");
    }
    if (list) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string ctx = std::string(what) + ": weapons[" + std::to_string(i) + "]";
            try {
                const int kind = RequireInt(e, "kind");
                // Must precede the lookups in found and weapons, which use kind as an index.
                if (!IsValidWeaponKind(kind)) throw BadEntry("'kind' must be 0..12");
                if (found[kind])
                    throw BadEntry("kind " + std::to_string(kind) + " is listed twice; the first wins");
                const std::string name = OptString(e, "type", "", ctx);
                // The number decides: an entry with kind 5 and type "Uzi" is stored as the Pistol,
                // with a warning.
                if (!name.empty() && WeaponTypeFromName(name) != static_cast<WeaponType>(kind))
                    Log::Warning(ctx, ": 'type' \"", name, "\" does not match kind ", kind);
                weapons[kind] = ParseWeapon(e, static_cast<WeaponType>(kind), ctx);
                // Set only after ParseWeapon has returned, so an entry that throws does not block
                // a later one of the same kind.
                found[kind] = true;
            } catch (const BadEntry& ex) {
                Log::Warning(ctx, ": skipped: ", ex.what());
            }
        }
    }
    int fallbacks = 0;
    for (int k = 0; k < kWeaponKindCount; ++k) {
        if (found[k]) continue;
        ++fallbacks;
        Log::Warning(what, ": no entry for ", WeaponTypeName(static_cast<WeaponType>(k)),
                     "; using the built-in one");
    }
    auto catalogue = std::make_shared<WeaponCatalogue>(std::move(weapons));
    // Counts kinds without an accepted entry; a kind that merely borrowed single built-in values
    // is not included. It is set here because callers receive the catalogue as const.
    catalogue->fallbackCount = fallbacks;
    return catalogue;
}

std::shared_ptr<const WeaponCatalogue> LoadWeaponCatalogue(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("Weapon catalogue \"", resourcePath, "\" not found; using built-in weapons");
        // An empty list takes the normal path and gives a fallbackCount of 13. The result is not
        // stored in the statics, so the next call asks the resources again.
        return ParseWeaponCatalogue("{\"weapons\": []}", resourcePath);
    }
    // Every scene load asks again: the last catalogue serves while its text is the one the
    // resources hold (a new content root or an unloaded asset is read afresh).
    static std::shared_ptr<const TextAsset> lastAsset;
    static std::shared_ptr<const WeaponCatalogue> last;
    // Compares the asset pointers, not the text. Holding lastAsset keeps the old asset alive, so a
    // new one cannot turn up at the same address and be mistaken for it.
    if (asset != lastAsset || !last) {
        last = ParseWeaponCatalogue(asset->text, resourcePath);
        lastAsset = asset;
    }
    return last;
}

}  // namespace sh::game
