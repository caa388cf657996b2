#pragma once
// Small static helpers the interface and the game share: remapping, angles, chance rolls,
// random picks and shuffles, layers, time-scale ramps and canvas coordinates. Every random
// helper draws from the shared generator unless given one.

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace sh {
class Animator;
class Canvas;
class GameObject;
class ParticleSystem;
class World;
}  // namespace sh

namespace sh::game {

struct Utils {
    // (value - inFrom) / (inTo - inFrom) * (outTo - outFrom) + outFrom, unclamped; an empty
    // input range gives outFrom.
    static float ReMap(float value, float inputFrom, float inputTo, float outputFrom, float outputTo);
    // Clamps an angle in 0..360 to [min, max], reading angles near 0 as -180..180.
    static float ClampAngle(float value, float min, float max);
    static bool IsInRange(float a, float b, float range);
    // p >= a uniform roll in [1, 101]: 0 never, 100 nearly always.
    static bool HasPercentChance(float percent, Rng& rng = Random::Shared());
    // (sin a1, 0, sin a2) for two random angles in [min, max] degrees.
    static Vec3 AddNoiseOnAngle(float min, float max, Rng& rng = Random::Shared());
    // Replaces the first occurrence only; an absent or empty `search` leaves the text as is.
    static std::string ReplaceFirstOccurance(std::string text, std::string_view search,
                                             std::string_view replace);
    // Every object of the tree, inactive ones too.
    static void ChangeLayerRecursively(GameObject* object, int layer);
    // Ramps the world's time scale to `target` over `duration` s after `delay` s of real
    // time; the physics step follows at 0.02 x the scale. Replaces a running ramp.
    static void ChangeTimeScale(World& world, float target, float duration, float delay);
    static Tween timeScaleTween;

    // On: each system's object is switched on and the system emits; off: it stops emitting
    // (what is already in the air finishes). Missing systems are skipped.
    static void ToggleParticleSystem(const std::vector<ParticleSystem*>& systems, bool on);
    // Plays `state` from a random point of its loop (AnimatorExtensions).
    static void StartAnimationFromRandomFrame(Animator* animator, std::string_view state,
                                              Rng& rng = Random::Shared());
    // Whether the pointer is over an interface element on the layer "UI".
    static bool IsPointerOnUI(World& world);

    // Logs "-- Debugging Array --" and the entries, on one line joined by ", " or one per line.
    template <typename T>
    static void PrintArray(const std::vector<T>& items, bool oneLine = true) {
        Log::Info(DebugText("-- Debugging Array --", items, oneLine));
    }
    template <typename T>
    static std::string DebugText(std::string_view header, const std::vector<T>& items, bool oneLine) {
        std::ostringstream out;
        out << header;
        for (size_t i = 0; i < items.size(); ++i) out << (oneLine ? (i ? ", " : "\n") : "\n") << items[i];
        return out.str();
    }

    // For every position i, a swap with a uniformly random position in [0, n).
    template <typename T>
    static void ShuffleArray(std::vector<T>& items, Rng& rng = Random::Shared()) {
        const int n = static_cast<int>(items.size());
        for (int i = 0; i < n; ++i)
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(rng.Range(0, n))]);
    }
};

struct CollectionsExtensions {
    // Fisher-Yates: every order equally likely (two items swap half the time).
    template <typename T>
    static void Shuffle(std::vector<T>& items, Rng& rng = Random::Shared()) {
        for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i)
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(rng.Range(0, i + 1))]);
    }
    // -1 for an empty list.
    template <typename T>
    static int GetRandomIndex(const std::vector<T>& items, Rng& rng = Random::Shared()) {
        return items.empty() ? -1 : rng.Range(0, static_cast<int>(items.size()));
    }
    // T{} for an empty list.
    template <typename T>
    static T GetRandomItem(const std::vector<T>& items, Rng& rng = Random::Shared()) {
        int i = GetRandomIndex(items, rng);
        return i < 0 ? T{} : items[static_cast<size_t>(i)];
    }
    template <typename T>
    static std::vector<T*> RemoveNullElements(const std::vector<T*>& items) {
        std::vector<T*> out;
        for (T* p : items)
            if (p) out.push_back(p);
        return out;
    }
    // Logs "-- Debugging list <name> (Count = n) --" and the entries, on one line joined by
    // ", " or one per line.
    template <typename T>
    static void DebugList(const std::vector<T>& items, std::string_view name, bool oneLine = true) {
        std::ostringstream header;
        header << "-- Debugging list " << name << " (Count = " << items.size() << ") --";
        Log::Info(Utils::DebugText(header.str(), items, oneLine));
    }
    // The same for a fixed array: "-- Debugging array <name> (Length = n) --".
    template <typename T, size_t N>
    static void DebugArray(const std::array<T, N>& items, std::string_view name, bool oneLine = true) {
        DebugArray(std::vector<T>(items.begin(), items.end()), name, oneLine);
    }
    template <typename T>
    static void DebugArray(const std::vector<T>& items, std::string_view name, bool oneLine = true) {
        std::ostringstream header;
        header << "-- Debugging array " << name << " (Length = " << items.size() << ") --";
        Log::Info(Utils::DebugText(header.str(), items, oneLine));
    }
};

struct Extn {
    // A viewport point (0..1) to the canvas, centred: ((v.x - 0.5) w, (v.y - 0.5) h, 0).
    static Vec3 ViewportToCanvasPosition(const Canvas& canvas, Vec2 viewport);
    static Vec3 ScreenToCanvasPosition(const Canvas& canvas, Vec2 screenPixels);
};

struct LayerMaskExtensions {
    static bool Includes(uint32_t mask, int layer) {
        const int bit = ((layer % 32) + 32) % 32;
        return (mask >> bit) & 1u;
    }
};

}  // namespace sh::game
