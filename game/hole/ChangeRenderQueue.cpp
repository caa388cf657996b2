#include "game/hole/ChangeRenderQueue.h"

#include "engine/core/GameObject.h"
#include "game/ui/Utils.h"

namespace sh::game {

namespace {
// The tagged object itself or the nearest tagged ancestor of the collider that touched.
GameObject* Player(GameObject* other) {
    for (GameObject* go = other; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        if (go->CompareTag("Player")) return go;
    return nullptr;
}
}  // namespace

void ChangeRenderQueue::OnTriggerEnter(GameObject* other) {
    if (GameObject* p = Player(other)) Utils::ChangeLayerRecursively(p, LayerOnEnter);
}

void ChangeRenderQueue::OnTriggerExit(GameObject* other) {
    if (GameObject* p = Player(other)) Utils::ChangeLayerRecursively(p, LayerOnExit);
}

}  // namespace sh::game
