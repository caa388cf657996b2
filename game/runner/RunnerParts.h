#pragma once
// The pieces on the runner's track: a multiplier gate and an enemy stickman.

#include <vector>

#include "engine/core/Behaviour.h"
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
    float multiplierValue = 1;
    std::vector<TextMesh*> multiplierTexts;
    std::vector<MeshRenderer*> _renderers;
    Color _activeColor = Color::Hex(0x6AE86A);
    bool isUsed = false;

    void InitMultiplier(float value, Color color);
    void Interact();
};

class EnemyStickman : public Behaviour {
public:
    GameObject* breakVfx = nullptr;  // the figure that falls, a child
    GameObject* _impostor = nullptr;  // the standing figure
    Ragdoll* ragdoll = nullptr;       // on breakVfx
    bool isAlive = true;

    void Kill(Vec3 direction, float force, float delay, bool showRagdoll);
};

}  // namespace sh::game
