/*
 * Registers scenes as named builder functions and switches between them through a queue. A load
 * request only queues an operation and hands it to the caller; ProcessPending later clears the old
 * scene's objects, runs the builder and marks the operation done. A scene's build index is its
 * position in the registration list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sh {

namespace {
struct SceneState {
    std::vector<std::pair<std::string, SceneManager::Builder>> scenes;
    std::deque<std::shared_ptr<AsyncOperation>> pending;
    std::string active;
    int loads = 0;
    // "Empty" takes build index 0, also after a Reset, since that constructs a new state.
    SceneState() { scenes.emplace_back("Empty", [](World&) {}); }
};
SceneState& State() {
    static SceneState s;
    return s;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    auto& scenes = State().scenes;
    for (auto& s : scenes)
        if (s.first == name) {
            // Replacing in place keeps the build index of this and every other scene.
            s.second = std::move(builder);
            return;
        }
    scenes.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::Has(std::string_view name) { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& scenes = State().scenes;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].first == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) {
    auto& scenes = State().scenes;
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)].first
                                                                  : std::string();
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }

int SceneManager::LoadCount() { return State().loads; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Has(name)) {
        Log::Error("SceneManager: no scene named \"", name, "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::string(name);
    State().pending.push_back(op);
    return op;
}

bool SceneManager::HasPending() { return !State().pending.empty(); }

void SceneManager::ProcessPending(World& world) {
    auto& s = State();
    // One load per frame, in request order; a held load blocks those behind it.
    if (s.pending.empty() || !s.pending.front()->allowSceneActivation) return;
    auto op = s.pending.front();
    // Removed before the builder and callback run, so either may queue another load, which waits
    // for a later call.
    s.pending.pop_front();
    int index = BuildIndexOf(op->scene_);
    if (index < 0) return;
    // A copy, because the builder may itself call Register and so move or replace the stored one
    // while it runs.
    Builder builder = s.scenes[static_cast<size_t>(index)].second;
    world.DestroySceneObjects();
    // Set before building, so a builder asking for the active scene gets its own name.
    s.active = op->scene_;
    builder(world);
    ++s.loads;
    // Set before the callback, which can then already see the operation as done.
    op->done_ = true;
    if (op->completed) op->completed();
}

// Queued loads are dropped without being marked done or calling back.
void SceneManager::Reset() { State() = SceneState{}; }

}  // namespace sh
