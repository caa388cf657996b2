#pragma once
// Named scenes built by builder functions. Loading a scene destroys every object that is
// not persistent, then runs the builder. Loads are requested at any time and carried out
// by the app loop at the start of the next frame (ProcessPending), like a background load
// that completes between frames; activation can be held back.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class World;

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // 0.9 while loaded but held back, 1 when activated.
    float progress() const { return done_ ? 1.0f : 0.9f; }
    bool allowSceneActivation = true;
    // Runs once when the operation completes.
    std::function<void()> completed;

private:
    friend class SceneManager;
    std::string scene_;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    // Scenes get build indices in registration order. "Empty" is always registered.
    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    static int BuildIndexOf(std::string_view name);  // -1 when unknown
    static std::string NameOfBuildIndex(int index);  // empty when out of range
    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex() { return BuildIndexOf(ActiveSceneName()); }
    // Number of scene loads completed (for tests and state dumps).
    static int LoadCount();

    // Unknown names are refused with a log line (null result).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static void LoadScene(std::string_view name) { LoadSceneAsync(name); }
    // Carries out due loads; called by the app loop once per frame.
    static void ProcessPending(World& world);
    static bool HasPending();
    // Forgets every scene and request (tests).
    static void Reset();
};

}  // namespace sh
