#pragma once
// The boss arena's look, one option per level in turn: sky, fog, the fight ground's colour
// and the props around it. Options come from "BossGiant/environments".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class SceneRenderer;
class MeshRenderer;
}  // namespace sh

namespace sh::game {

struct EnvironmentProp {
    std::string kind;  // "tree", "rock", "pillar", "crystal", "bush"
    Vec2 at;           // on the arena ground, around its centre
    float scale = 1;
    float turn = 0;
};

struct EnvironmentData {
    std::string name;
    Color skyTop, skyHorizon, fogColor, ground, accent;
    std::vector<EnvironmentProp> props;
};

// A missing or broken file logs and yields one plain option.
std::vector<EnvironmentData> LoadEnvironments(std::string_view resourcePath = "BossGiant/environments");

class EnvironmentHandler : public Behaviour {
public:
    std::vector<EnvironmentData> _environmentOptions;
    EnvironmentData _currentEnvironmentData;
    SceneRenderer* sceneRenderer = nullptr;
    MeshRenderer* groundRenderer = nullptr;
    Transform* propsParent = nullptr;
    bool withMeshes = false;
    bool applied = false;

    // Chooses the option for the level (index excluding bonus levels) and builds its props.
    void InitEnvironment(int levelIndexExcludingBonus, bool tutorial);
    // Sky and fog, every frame while the arena shows (over the level's own view fog).
    void LateUpdate() override;
};

}  // namespace sh::game
