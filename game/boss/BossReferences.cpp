/*
 * Switches the boss's bullet objects on or off, one by index or the whole list; an index out of
 * range and null entries are ignored.
 */
#include "game/boss/BossReferences.h"

#include "engine/core/GameObject.h"

namespace sh::game {

void BossReferences::FireBullet(int i) {
    if (i >= 0 && i < static_cast<int>(bullets.size()) && bullets[i]) bullets[i]->SetActive(true);
}

void BossReferences::EnableAllBullets() {
    for (GameObject* b : bullets)
        if (b) b->SetActive(true);
}

void BossReferences::DisableAllBullets() {
    for (GameObject* b : bullets)
        if (b) b->SetActive(false);
}

}  // namespace sh::game
