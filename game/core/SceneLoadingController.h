#pragma once
// Reloads a scene by way of the empty transit scene, so the old level's assets are released
// before the new one loads. Every restart goes through here.

#include <string>

#include "engine/core/Behaviour.h"

namespace sh::game {

class SceneLoadingController : public Behaviour {
public:
    // Refused with a logged error while a reload is already running.
    static void LoadScene(const std::string& sceneName);
    static bool IsLoading() { return m_isAlreadyLoading; }

private:
    Routine Reload(std::string sceneName);
    static bool m_isAlreadyLoading;
};

}  // namespace sh::game
