/*
 * Keeps the table of sounds, turns an entry into a 16-bit clip and writes the JSON that ties game
 * events to clips. The table is built on the first call of Catalog(), and FindSound searches it by
 * name. Render runs an entry's recipe, then filters, scales and quantises the result. ManifestJson
 * takes clips that are already rendered and looks each up again to tell music from effects. Its
 * event, music and interface sections name clips by hand, so renaming a table entry means changing
 * them too.
 */
#include "tools/synth/Catalog.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/synth/Effects.h"
#include "tools/synth/Music.h"

namespace sh::synth {

namespace {

constexpr float kEffectPeak = 0.5f;  // -6 dBFS: effects sit under the music's peaks
constexpr float kMusicPeak = 0.84f;  // about -1.5 dBFS

// A weapon's position is its kind number, which selects the SwallowPop variant, the clip name and
// the repeat delay. The list must keep kWeaponCount entries, and reordering it gives weapons other
// sounds.
const char* const kWeapons[] = {"Bullet", "ShotgunShell", "Shuriken", "Grenade",  "CherryBomb",
                                "Pistol", "Landmine",     "Uzi",      "JerryCan", "C4",
                                "Nuke",   "Tank",         "Jet"};
constexpr int kWeaponCount = 13;

std::string SwallowName(int kind) {
    // Pads to two digits, so kind 3 becomes swallow_03. The manifest's literal swallow_00 relies
    // on this form.
    char name[32];
    std::snprintf(name, sizeof name, "swallow_%02d", kind);
    return name;
}

std::vector<SoundDef> BuildCatalog() {
    std::vector<SoundDef> list;
    auto effect = [&](std::string name, float peak, std::function<Buffer(int)> render) {
        list.push_back(SoundDef{std::move(name), false, 22050, peak, std::move(render)});
    };
    // The recipe runs long after this loop has ended, so it must capture kind by value.
    for (int kind = 0; kind < kWeaponCount; ++kind)
        effect(SwallowName(kind), kEffectPeak, [kind](int rate) { return SwallowPop(rate, kind); });
    effect("swallow_thud", kEffectPeak, SwallowThud);
    effect("bonus_collect", kEffectPeak, BonusCollect);
    effect("coin", 0.45f, Coin);
    effect("upgrade_timer", kEffectPeak, UpgradeTimer);
    effect("upgrade_power", kEffectPeak, UpgradePower);
    effect("upgrade_size", kEffectPeak, UpgradeSize);
    effect("powerup_timer", kEffectPeak, PowerupTimer);
    effect("powerup_magnet", kEffectPeak, PowerupMagnet);
    effect("unlock", 0.56f, Unlock);
    effect("success", 0.56f, Success);
    effect("size_up", kEffectPeak, SizeUp);
    effect("ui_click", 0.4f, UiClick);
    effect("wheel_tick", 0.35f, WheelTick);
    // The music flag makes Render filter the buffer as a loop and labels the clip as music in the
    // manifest.
    list.push_back(SoundDef{"music_gameplay", true, 22050, kMusicPeak, GameplayMusic});
    list.push_back(SoundDef{"music_boss", true, 22050, kMusicPeak, BossMusic});
    return list;
}

}  // namespace

const std::vector<SoundDef>& Catalog() {
    // Built once and never changed, so pointers returned by FindSound stay valid while the program
    // runs.
    static const std::vector<SoundDef> catalog = BuildCatalog();
    return catalog;
}

const SoundDef* FindSound(std::string_view name) {
    for (const SoundDef& sound : Catalog())
        if (sound.name == name) return &sound;
    return nullptr;
}

namespace {

// Removes the slight DC offset that decaying sub tones leave. A loop is filtered twice and
// the second pass kept, so the filter state at its end matches its start: no seam.
void BlockDc(Buffer& buffer, int rate, bool loop) {
    OnePole filter;
    if (loop)
        for (float v : buffer) filter.High(v, 20.0, rate);
    for (float& v : buffer) v = filter.High(v, 20.0, rate);
}

}  // namespace

AudioClipPtr Render(const SoundDef& sound) {
    Buffer buffer = sound.render(sound.rate);
    // Filtering changes the peak, so it has to come before Normalize.
    BlockDc(buffer, sound.rate, sound.music);
    Normalize(buffer, sound.peak);
    std::vector<int16_t> samples(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        const long v = std::lround(static_cast<double>(buffer[i]) * 32767.0);
        // Limits are symmetric, so -32768 never occurs. A sample of 0.25 becomes 8191.75 and
        // rounds to 8192.
        samples[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32767 ? -32767 : v));
    }
    return MakeClip(sound.name, sound.rate, 1, std::move(samples));
}

std::string ManifestJson(const std::vector<AudioClipPtr>& clips) {
    nlohmann::ordered_json doc;
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const AudioClipPtr& clip : clips) {
        const SoundDef* sound = FindSound(clip->name);
        // A clip that is not in the table is listed as an effect. Its length is rounded to
        // milliseconds: 1.23456 becomes 1.235.
        entries[clip->name] = {{"file", clip->name + ".wav"},
                               {"kind", sound && sound->music ? "music" : "effect"},
                               {"seconds", std::round(clip->Duration() * 1000.0) / 1000.0},
                               {"sampleRate", clip->sampleRate}};
    }
    doc["clips"] = entries;
    doc["music"] = {{"gameplay", "music_gameplay"}, {"boss", "music_boss"}};
    doc["audioTypes"] = {{"ItemCollect", "swallow_00"},
                         {"BonusItemCollect", "bonus_collect"},
                         {"Coin", "coin"},
                         {"Upgrade_Timer", "upgrade_timer"},
                         {"Upgrade_Power", "upgrade_power"},
                         {"Upgrade_Size", "upgrade_size"},
                         {"Powerup_Timer", "powerup_timer"},
                         {"Powerup_Magnet", "powerup_magnet"},
                         {"Unlock", "unlock"},
                         {"Success", "success"},
                         {"SizeUp", "size_up"}};
    nlohmann::ordered_json sets = nlohmann::ordered_json::array();
    for (int kind = 0; kind < kWeaponCount; ++kind) {
        nlohmann::ordered_json layers = nlohmann::ordered_json::array();
        layers.push_back({{"clip", SwallowName(kind)}, {"volume", 1.0}});
        // Nuke, Tank and Jet, kinds 10 to 12, get a quieter thud on top of their own pop.
        if (kind >= 10) layers.push_back({{"clip", "swallow_thud"}, {"volume", 0.7}});
        // Small weapons come in swarms; heavier ones may repeat less often.
        const double delay = kind < 5 ? 0.05 : (kind < 10 ? 0.1 : 0.15);
        sets.push_back({{"weapon", kWeapons[kind]}, {"playDelay", delay}, {"clips", layers}});
    }
    doc["weaponSounds"] = sets;
    doc["ui"] = {{"click", "ui_click"}, {"wheelTick", "wheel_tick"}};
    return doc.dump(2) + "\n";
}

}  // namespace sh::synth
