#pragma once
// The pieces on the runner's track: a multiplier gate and an enemy stickman.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sh {
class TextMesh;
class MeshRenderer;
class Material;
class Ragdoll;
}  // namespace sh

namespace sh::game {

class Multiplier : public Behaviour {
public:
    static constexpr float kFoldDuration = 0.1f;  // seconds for a crossed gate to fold away

    float multiplierValue = 1;
    std::vector<TextMesh*> multiplierTexts;
    std::vector<MeshRenderer*> _renderers;
    Color _activeColor = Color::Hex(0x6AE86A);
    bool isUsed = false;
    // The label shows whole within `labelReach` metres ahead of the runner and fades out over
    // `labelFade` beyond (about the next two gates); without a runner it always shows.
    Handle<GameObject> runner;
    float labelReach = 30, labelFade = 12;

    void InitMultiplier(float value, Color color);
    void Interact();
    void Update() override;
};

class EnemyStickman : public Behaviour {
public:
    GameObject* breakVfx = nullptr;  // the figure that falls, a child
    GameObject* _impostor = nullptr;  // the standing figure
    Ragdoll* ragdoll = nullptr;       // on breakVfx
    Handle<GameObject> runner;        // it folds away once the runner reaches it
    bool isAlive = true;

    void Kill(Vec3 direction, float force, float delay, bool showRagdoll);
    // One the runner passes by unhit (out to the side of its fire) would stand between it and
    // the camera: it shrinks away as the runner comes level with it, like a fallen one.
    void Update() override;
};

// A hit enemy's fallen figure. The camera rides behind the runner, so a figure the runner has
// passed would lie between them, huge at the bottom of the view: it shrinks away as the runner
// comes level with it.
class FallenStickman : public Behaviour {
public:
    static constexpr float kFoldAhead = 1.5f;     // starts folding this far ahead of the runner
    static constexpr float kFoldDuration = 0.2f;  // seconds

    Handle<GameObject> runner;
    Transform* hips = nullptr;  // where the figure lies (a ragdoll moves its parts, not its root)
    bool folding = false;

    void Update() override;
};

}  // namespace sh::game
