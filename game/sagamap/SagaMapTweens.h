#pragma once
// Tweens the island map needs beyond the engine's shortcuts: a renderer's tint fading, and any
// float of an object that may die mid-tween (a material's dissolve, a camera's depth).

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/visual/MeshRenderer.h"

namespace sh::game::sagamap {

inline Tween TweenFloatOf(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
    std::weak_ptr<bool> alive = owner->aliveToken();
    auto ok = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    return Tweens::Main()
        .To([ok, get] { return ok() ? get() : 0.0f; },
            [ok, set](float v) {
                if (ok()) set(v);
            },
            to, duration)
        .SetTarget(owner);
}

// Fades the renderer's tint alpha to `alpha`.
inline Tween FadeTint(MeshRenderer* r, float alpha, float duration) {
    return TweenFloatOf(
        r->gameObject(), [r] { return r->tint.a; }, [r](float a) { r->tint.a = a; }, alpha, duration);
}

}  // namespace sh::game::sagamap
