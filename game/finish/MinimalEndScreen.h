#pragma once
// A plain end state: win or fail, the coins the level pays with the finale's multiplier, the
// boss damage figure, and one button that collects and goes on (GrantCoins).

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/finish/EndScreenSeam.h"

namespace sh {
class Text;
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class MinimalEndScreen : public Behaviour, public EndScreenSeam {
public:
    Text* title = nullptr;
    Text* coinsText = nullptr;
    Text* detailText = nullptr;
    GameObject* collectButton = nullptr;
    std::function<void(int64_t coins, int gems)> onCollect;

    void ShowBanner(const EndBanner& banner) override;
    bool IsShowing() const override { return showing_; }
    void Collect();
    const EndBanner& banner() const { return banner_; }

private:
    EndBanner banner_;
    bool showing_ = false;
    bool collected_ = false;
};

MinimalEndScreen* BuildMinimalEndScreen(World& world, Transform* canvas);

}  // namespace sh::game
