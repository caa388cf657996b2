#pragma once
// Tells the player once when progress can no longer be saved (a read-only or full disk): a
// strip at the top of the screen for a few seconds. Play goes on from memory meanwhile. It
// sits on its own top canvas and survives scene loads.

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
}

namespace sh::game {

class SaveWarningBanner : public Behaviour {
public:
    static constexpr const char* kMessage = "Progress can't be saved right now";
    static constexpr double kShownSeconds = 6.0;

    SaveWarningBanner() = default;
    SaveWarningBanner(const SaveWarningBanner&) = delete;
    // Builds the hidden strip and listens to the save store.
    static SaveWarningBanner* Create(World& world);
    void OnDestroy() override;
    void Update() override;

    void Show();
    bool shown() const { return timesShown_ > 0; }
    int timesShown() const { return timesShown_; }
    GameObject* strip() const { return strip_; }

private:
    GameObject* strip_ = nullptr;
    double hideAt_ = -1;
    int timesShown_ = 0;
};

}  // namespace sh::game
