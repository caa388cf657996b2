#include "game/core/AutoplayBot.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/CameraComponent.h"
#include "game/content/WeaponCatalogue.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/hole/SuckableItem.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

namespace {
// A point of the start screen clear of the upgrade buttons (normalised, y down).
constexpr Vec2 kStartTap{0.5f, 0.3f};
}  // namespace

bool AutoplayBot::Fits(const SuckableItem* item, float holeSize) const {
    const Weapon* weapon = item->weapon();
    if (!weapon) return true;
    if (!catalogue) return true;
    return catalogue->Get(weapon->type()).minHoleSize <= holeSize + 1e-4f;
}

SuckableItem* AutoplayBot::PickTarget(Vec3 hole, float holeSize) {
    const float now = time().time;
    SuckableItem* best = nullptr;
    float bestD2 = std::numeric_limits<float>::max();
    for (SuckableItem* item : SuckableItem::Instances()) {
        if (!item->weapon()) continue;  // pickups open offers; the bot keeps to weapons
        if (!Fits(item, holeSize)) continue;
        auto it = setAside_.find(item);
        if (it != setAside_.end() && it->second > now) continue;
        Vec3 p = item->BodyPosition();
        if (p.y < -0.5f) continue;  // already falling in
        float dx = p.x - hole.x, dz = p.z - hole.z;
        float d2 = dx * dx + dz * dz;
        if (d2 < bestD2) {
            bestD2 = d2;
            best = item;
        }
    }
    return best;
}

Vec2 AutoplayBot::Steer() {
    PlayerController* pc = PlayerController::Instance;
    if (!pc) return {};
    const Vec3 hole = pc->MoverPosition();
    SuckableItem* target = PickTarget(hole, pc->HoleSize());
    if (target != target_) {
        target_ = target;
        onTarget_ = 0;
    }
    if (!target) return {};
    onTarget_ += time().deltaTime;
    if (onTarget_ > giveUpAfter) {
        setAside_[target] = time().time + 6;
        target_ = nullptr;
        return {};
    }
    Vec3 p = target->BodyPosition();
    Vec2 d{p.x - hole.x, p.z - hole.z};
    float len = d.Length();
    if (len < 0.05f) return {};
    // Ease in over the last metre so the hole settles over the item instead of circling it.
    float strength = len < 1.0f ? std::max(0.35f, len) : 1.0f;
    // Like a player, push the stick from where the hole shows on the screen toward where the
    // item shows (screen y grows downward, the stick's y upward).
    Vec2 dir = d / len;
    if (const CameraComponent* cam = CameraComponent::Main(world())) {
        const Vec3 a = cam->WorldToScreenPoint(hole), b = cam->WorldToScreenPoint(p);
        const Vec2 screen{b.x - a.x, a.y - b.y};
        const float n = screen.Length();
        if (a.z > 0 && b.z > 0 && n > 1e-3f) dir = screen / n;
    }
    return dir * strength;
}

bool AutoplayBot::Pressable(GameObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    auto* button = element->GetComponent<Selectable>();
    return button && button->interactable;
}

void AutoplayBot::PressAt(GameObject* element) {
    Vec2 p;
    if (!UiSystem::NormalisedCenterOf(element, p)) return;
    Input::FeedPointerDown(p);
}

// After play: like a player, hold each weapon button with weapons left until it runs dry,
// start the runner with a press, and collect on the end state.
void AutoplayBot::PlayFinale() {
    World& w = world();
    if (holding_) {
        // A finger lets go when the kind runs dry, and now and then to press again (a press
        // made before the fight accepts input does nothing).
        heldFor_ += time().deltaTime;
        if (!Pressable(holding_.Get()) || heldFor_ > 1.0f) {
            Input::FeedPointerUp();
            holding_ = {};
            tapFrames_ = 0;
        }
        return;
    }
    if (tapFrames_ > 0) return;
    if (AfterPlayStep()) return;
    if (EndScreenStep()) return;
    // The revive offer and the trial skin's popup are declined (the default choice): one press,
    // then time for the button's bounce to run its action.
    if (declineWait_ > 0) declineWait_ -= time().unscaledDeltaTime;
    for (const char* path : {"Canvas/RevivePanel/Popup/NoThanksButton", "Canvas/TrialSkinClaimPanel/Popup/NoThanksButton"}) {
        if (GameObject* button = w.Find(path); Pressable(button)) {
            if (declineWait_ <= 0) {
                PressAt(button);
                tapFrames_ = 2;
                declineWait_ = 0.5f;
            }
            return;
        }
    }
    // The finale's own buttons: start the run, claim an unlocked weapon.
    for (const char* path : {"Canvas/RunnerStart", "Canvas/WeaponUnlockPanel/Popup/ClaimButton",
                             "Canvas/RunnerUnlock/ClaimButton"}) {
        if (GameObject* button = w.Find(path); Pressable(button)) {
            PressAt(button);
            tapFrames_ = 2;
            return;
        }
    }
    if (GameObject* panel = w.Find("Canvas/WeaponsPanel")) {
        for (int k = 0; k < 13; ++k) {
            Transform* t = panel->transform()->Find("Weapon_" + std::to_string(k));
            if (t && Pressable(t->gameObject())) {
                PressAt(t->gameObject());
                holding_ = t->gameObject()->handle();
                heldFor_ = 0;
                return;
            }
        }
    }
}

// On the end screen, like a player after a look at the sweep: claim with a video (a completed
// skin always, the multiplier by `multiplierClaimChance`) or decline, and take the plain way
// when no video paid a few seconds later. The retry variant goes on by its button.
bool AutoplayBot::EndScreenStep() {
    World& w = world();
    GameObject* screen = w.Find("Canvas/EndScreen");
    if (!screen || !screen->activeInHierarchy()) return false;
    if (continueDelay < 0) return true;
    endTimer_ += time().deltaTime;
    auto press = [this](GameObject* button) {
        PressAt(button);
        tapFrames_ = 2;
    };
    struct Offer {
        const char* claim;
        const char* decline;
        float* claimedAt;
        float chance;  // of claiming with a video rather than declining
    };
    const Offer offers[] = {
        {"Canvas/EndScreen/ClaimPanel/Popup/ClaimButton", "Canvas/EndScreen/ClaimPanel/Popup/NoThanksButton",
         &skinClaimedAt_, 1.0f},
        {"Canvas/EndScreen/RewardMultiplier/ClaimButton", "Canvas/EndScreen/RewardMultiplier/NoThanksButton",
         &multiplierClaimedAt_, multiplierClaimChance},
    };
    const float now = static_cast<float>(time().time);
    for (const Offer& o : offers) {
        GameObject* claim = w.Find(o.claim);
        GameObject* decline = w.Find(o.decline);
        const bool open = Pressable(claim) || Pressable(decline);
        if (!open) continue;
        if (*o.claimedAt < 0) {
            // A look at the offer first (a seeded moment of up to 1.5 s, so the hand stops on
            // different zones), then a video or, some of the time, the plain way.
            if (offerSeenAt_ < 0) {
                // Drawn from a copy of the seeded generator: the game's own draws stay as they were.
                Rng draw;
                draw.SetState(Random::state());
                offerSeenAt_ = now + draw.Range(0.0f, 1.5f);
                wantsVideo_ = draw.Value() < o.chance;
            }
            if (endTimer_ < continueDelay || now < offerSeenAt_) return true;
            if (wantsVideo_ && Pressable(claim)) {
                press(claim);
                *o.claimedAt = now;
                offerSeenAt_ = -1;
            } else if (!wantsVideo_ && Pressable(decline)) {
                press(decline);
                *o.claimedAt = now + 1000;
                offerSeenAt_ = -1;
            }
        } else if (now - *o.claimedAt > 3 && Pressable(decline)) {
            press(decline);
            *o.claimedAt = now + 1000;  // once
        }
        return true;
    }
    if (GameObject* retry = w.Find("Canvas/EndScreen/RetryButton"); Pressable(retry) && endTimer_ >= continueDelay) {
        if (!continued_) press(retry);
        continued_ = true;
    }
    return true;
}

bool AutoplayBot::AfterPlayStep() {
    for (const AfterPlayScreen& screen : afterPlayScreens) {
        GameObject* panel = world().Find(screen.panel);
        if (!panel || !panel->activeInHierarchy()) continue;
        if (!afterPlaySeen_) {
            afterPlaySeen_ = true;
            afterPlayWait_ = 1;  // a moment to read it
        }
        if (afterPlayWait_ > 0) {
            afterPlayWait_ -= time().deltaTime;  // held while a video plays
            return true;
        }
        // A button still popping in (scaled down) is not pressed yet.
        for (size_t i = afterPlayTry_; i < screen.buttons.size(); ++i) {
            GameObject* button = world().Find(screen.buttons[i]);
            if (!Pressable(button) || button->transform()->localScale().x < 0.95f) continue;
            PressAt(button);
            tapFrames_ = 2;
            afterPlayTry_ = i + 1;
            afterPlayWait_ = 3;
            break;
        }
        return true;
    }
    afterPlayTry_ = 0;
    afterPlaySeen_ = false;
    return false;
}

bool AutoplayBot::ClosePopups(const std::vector<std::pair<std::string, std::string>>& popups) {
    for (const auto& [panelPath, buttonPath] : popups) {
        GameObject* panel = world().Find(panelPath);
        if (!panel || !panel->activeInHierarchy()) continue;
        GameObject* button = world().Find(buttonPath);
        Vec2 p;
        // One press, then time for the button's bounce to run its action.
        if (popupWait_ > 0) {
            popupWait_ -= time().unscaledDeltaTime;
        } else if (tapFrames_ == 0 && button && button->activeInHierarchy() &&
                   UiSystem::NormalisedCenterOf(button, p)) {
            Input::FeedPointerDown(p);
            tapFrames_ = 2;
            popupWait_ = 0.5f;
        }
        return true;
    }
    return false;
}

bool AutoplayBot::AnswerOffers() {
    answers_.resize(offersToAnswer.size(), -1);
    for (size_t i = 0; i < offersToAnswer.size(); ++i) {
        const Offer& offer = offersToAnswer[i];
        GameObject* panel = world().Find(offer.panel);
        if (!panel || !panel->activeInHierarchy()) continue;
        if (answers_[i] < 0) {
            // Drawn from a copy of the seeded generator, so the answer leaves the game's own
            // draws as they were.
            Rng draw;
            draw.SetState(Random::state());
            answers_[i] = draw.Value() < offer.takeChance ? 1 : 0;
            offerWait_ = 0.6f;  // a moment to read it
        }
        if (offerWait_ > 0) {
            offerWait_ -= time().deltaTime;  // held while an ad holds the game
            return true;
        }
        if (tapFrames_ > 0) return true;
        GameObject* button = world().Find(answers_[i] == 1 ? offer.take : offer.decline);
        if (Pressable(button)) {
            PressAt(button);
            tapFrames_ = 2;
            offerWait_ = 0.8f;  // the press bounce, then the answer
            // Pressed take and still open after the wait: nothing to watch, so decline.
            if (answers_[i] == 1) answers_[i] = 0;
        }
        return true;
    }
    return false;
}

void AutoplayBot::PressPlayButtons() {
    playedFor_ += time().deltaTime;
    playAnswers_.resize(playButtons.size(), -1);
    if (tapFrames_ > 0) return;
    for (size_t i = 0; i < playButtons.size(); ++i) {
        const PlayButton& b = playButtons[i];
        if (playAnswers_[i] >= 0 || playedFor_ < b.after) continue;
        GameObject* button = world().Find(b.button);
        GameObject* ready = world().Find(b.ready);
        if (!Pressable(button) || !ready || !ready->activeInHierarchy()) continue;
        Rng draw;
        draw.SetState(Random::state());
        playAnswers_[i] = draw.Value() < b.chance ? 1 : 0;
        if (playAnswers_[i] == 1) {
            PressAt(button);
            tapFrames_ = 2;
            return;  // one press at a time
        }
    }
}

void AutoplayBot::Update() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    if (tapFrames_ > 0 && --tapFrames_ == 0) Input::FeedPointerUp();
    if (!gm->canStartGameplay && !gm->started && ClosePopups(blockingScreensToClose)) return;
    if (gm->canStartGameplay && !gm->started) {
        // Popups opened later sit over the offers, so they go first.
        if (ClosePopups(popupsToClose)) return;
        if (AnswerOffers()) return;
        if (GameObject* guided = pointedAt ? pointedAt() : nullptr) {
            // A moment to read the hint, one press, then time for the button's bounce.
            guideWait_ -= time().deltaTime;
            if (tapFrames_ == 0 && guideWait_ <= 0 && Pressable(guided)) {
                PressAt(guided);
                tapFrames_ = 2;
                guideWait_ = 0.3f;
            }
            return;
        }
        if (tapFrames_ == 0) {
            Input::FeedPointerDown(kStartTap);
            tapFrames_ = 2;
        }
        return;
    }
    if (!gm->started) return;
    Joystick* stick = gm->joystick;
    if (gm->gameOver) {
        if (stick) stick->SetScriptedAxes({});
        if (gm->onPlayEnded.ListenerCount() > 0) {
            PlayFinale();
            return;
        }
        if (continueDelay < 0 || continued_) return;
        endTimer_ += time().deltaTime;
        if (endTimer_ >= continueDelay) {
            continued_ = true;
            gm->ContinueAfterEnd();
        }
        return;
    }
    if (stick) stick->SetScriptedAxes(Steer());
    PressPlayButtons();
}

}  // namespace sh::game
