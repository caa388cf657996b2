/*
 * Turns the layouts text into a list of wheel layouts and supplies the fixed layout and default
 * art names that fill its gaps. LoadWheelConfigurations fetches the text and hands it to
 * ParseWheelConfigurations, which walks the entries once, reading strings through StringOr and the
 * two super prizes through ReadOverride. Trouble is settled at the smallest level that works: a
 * field takes a default, a slot is dropped, or a whole layout is swapped for the built-in one.
 * Nothing is kept between calls.
 */
#include "game/fortunewheel/WheelConfiguration.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sh::game {

namespace {

constexpr const char* kResource = "fortunewheel/configurations";

// A value of another kind, such as a number, counts as absent and gives the fallback. An empty
// string counts as present and is returned as it is.
std::string StringOr(const nlohmann::json& o, const char* key, std::string fallback) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Fills `out` on top of the defaults it already holds, so the caller must pass an initialised one.
// A missing key or a value that is not an object leaves it untouched.
bool ReadOverride(const nlohmann::json& o, const char* key, WheelPieceOverrideData& out, std::string_view where) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_object()) {
        Log::Warning(where, ": ", key, " is not an object; the built-in one is used");
        return false;
    }
    RewardType type = out.rewardType;
    if (const std::string name = StringOr(*it, "type", ""); !name.empty() && !ParseRewardType(name, type))
        Log::Warning(where, ": ", key, " has the unknown type \"", name, "\"; ", RewardTypeName(out.rewardType),
                     " is used");
    out.rewardType = type;
    // The icon falls back to the art of the type just read, not to the icon already in `out`, so
    // an override that changes only the type to coins shows "coin". The label does keep its
    // earlier text, "SUPER" by default.
    out.Icon = StringOr(*it, "icon", DefaultWheelIcon(type));
    out.Label = StringOr(*it, "label", out.Label);
    return true;
}

}  // namespace

// Plain and super versions of a power-up share one picture, and a type without a case of its own
// gets the star, so a name comes back for every type.
std::string DefaultWheelIcon(RewardType type) {
    switch (type) {
        case RewardType::Coins: return "coin";
        case RewardType::Gems: return "gem";
        case RewardType::MagnetPowerUp:
        case RewardType::SuperMagnetPowerUp: return "magnet";
        case RewardType::TimerPowerUp:
        case RewardType::SuperTimerPowerUp: return "timer";
        case RewardType::NoAds: return "noads";
        case RewardType::SuperMagnetOrTimerPowerUp: return "magnet";
        default: return "star";
    }
}

WheelConfiguration BuiltInWheelConfiguration() {
    WheelConfiguration c;
    c.background = "classic";
    auto piece = [](RewardType t, int amount, float chance, bool jackpot = false) {
        WheelPiece p;
        p.rewardType = t;
        p.Icon = DefaultWheelIcon(t);
        p.Amount = amount;
        p.Chance = chance;
        p.IsJackpot = jackpot;
        return p;
    };
    // The chances add up to 100, so here each one reads as a percentage: the jackpot's 5 is one
    // spin in twenty. This layout replaces bad ones without passing the size check itself, so an
    // edit must keep it within kPiecesMin and kPiecesMax.
    c.data = {piece(RewardType::Coins, 100, 25),       piece(RewardType::Gems, 5, 15),
              piece(RewardType::MagnetPowerUp, 1, 12), piece(RewardType::Coins, 250, 15),
              piece(RewardType::TimerPowerUp, 1, 12),  piece(RewardType::Gems, 10, 8),
              piece(RewardType::SuperMagnetOrTimerPowerUp, 1, 8), piece(RewardType::Coins, 1000, 5, true)};
    return c;
}

std::vector<WheelConfiguration> ParseWheelConfigurations(std::string_view text, std::string_view source) {
    std::vector<WheelConfiguration> out;
    // With exceptions turned off, malformed text comes back as a discarded value, which the check
    // below catches together with a wrong shape. An empty list is refused there too, since callers
    // count on at least one layout.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const auto list = doc.is_object() ? doc.find("configurations") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array() || list->empty()) {
        Log::Error(source, ": no \"configurations\" list; the built-in wheel is used");
        out.push_back(BuiltInWheelConfiguration());
        return out;
    }
    // Each entry adds exactly one layout, good or replaced, because layouts are chosen by
    // position. If the second of three entries is bad, the built-in wheel stands at index 1 and
    // the third stays at index 2.
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object()) {
            Log::Error("[PickerWheel] Please assign WheelConfiguration at index ", i, ".");
            out.push_back(BuiltInWheelConfiguration());
            continue;
        }
        const std::string where = std::string(source) + " layout " + std::to_string(i);
        WheelConfiguration c;
        c.background = StringOr(entry, "background", "classic");
        ReadOverride(entry, "superMagnet", c.superMagnetData, where);
        ReadOverride(entry, "superTimer", c.superTimerData, where);
        const auto pieces = entry.find("pieces");
        // Without a usable list the layout stays empty and fails the size check further down.
        if (pieces != entry.end() && pieces->is_array()) {
            for (size_t p = 0; p < pieces->size(); ++p) {
                const nlohmann::json& pj = (*pieces)[p];
                RewardType type;
                const std::string name = pj.is_object() ? StringOr(pj, "type", "") : "";
                if (!ParseRewardType(name, type)) {
                    Log::Warning(where, ": slot ", p, " has the unknown type \"", name, "\"; it is left out");
                    continue;
                }
                WheelPiece piece;
                piece.rewardType = type;
                piece.Icon = StringOr(pj, "icon", DefaultWheelIcon(type));
                piece.Label = StringOr(pj, "label", "");
                piece.IsJackpot = pj.value("jackpot", false);
                const auto amount = pj.find("amount");
                // Only whole numbers are taken: 2.5 or a quoted number gives 0. The chance below
                // accepts fractions and, when absent, gets the same 100 that WheelPiece starts
                // with, so slots that name no chance are equally likely.
                piece.Amount = amount != pj.end() && amount->is_number_integer() ? amount->get<int>() : 0;
                const auto chance = pj.find("chance");
                piece.Chance = chance != pj.end() && chance->is_number() ? chance->get<float>() : 100.0f;
                // The negated comparison also catches NaN, which a plain `< 0` would let through
                // into the weights.
                if (piece.Amount < 0 || !(piece.Chance >= 0)) {
                    Log::Warning(where, ": slot ", p, " has a negative amount or chance; 0 is used");
                    if (piece.Amount < 0) piece.Amount = 0;
                    if (!(piece.Chance >= 0)) piece.Chance = 0;
                }
                c.data.push_back(std::move(piece));
            }
        }
        // Counted after unknown slots were dropped: 13 slots with one unknown still make a valid
        // wheel of 12, while 2 slots with one unknown leave 1 and the layout is replaced.
        const int n = static_cast<int>(c.data.size());
        if (n < kPiecesMin || n > kPiecesMax) {
            Log::Error("[PickerWheel] WheelConfiguration at index ", i, " must have between ", kPiecesMin, " and ",
                       kPiecesMax, " pieces.");
            out.push_back(BuiltInWheelConfiguration());
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<WheelConfiguration> LoadWheelConfigurations() {
    const auto asset = Resources::Load(kResource);
    if (!asset) {
        Log::Error("\"", kResource, "\" not found; the built-in wheel is used");
        return {BuiltInWheelConfiguration()};
    }
    return ParseWheelConfigurations(asset->text, kResource);
}

}  // namespace sh::game
