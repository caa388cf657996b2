#include "game/core/SceneLoadingController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace sh::game {

bool SceneLoadingController::m_isAlreadyLoading = false;

void SceneLoadingController::LoadScene(const std::string& sceneName) {
    if (m_isAlreadyLoading) {
        Log::Error("[ERROR] A loading is already running");
        return;
    }
    World& world = World::Current();
    GameObject* helper = world.Create("SceneLoadingController");
    world.DontDestroyOnLoad(helper);
    auto* controller = helper->AddComponent<SceneLoadingController>();
    controller->StartCoroutine(controller->Reload(sceneName));
}

Routine SceneLoadingController::Reload(std::string sceneName) {
    m_isAlreadyLoading = true;
    auto transit = SceneManager::LoadSceneAsync("Empty");
    // The operations stay owned by the locals above; the waits only look at them.
    AsyncOperation* transitOp = transit.get();
    co_await WaitUntil([transitOp] { return !transitOp || transitOp->isDone(); });
    // Nothing of the old level holds its assets any more.
    Resources::UnloadUnusedAssets();
    co_await NextFrame();
    auto load = SceneManager::LoadSceneAsync(sceneName);
    AsyncOperation* loadOp = load.get();
    co_await WaitUntil([loadOp] { return !loadOp || loadOp->isDone(); });
    m_isAlreadyLoading = false;
    world().Destroy(gameObject());
}

}  // namespace sh::game
