// The sounds of play: each swallowed weapon and each size step grown.

#include "game/hole/PlayerController.h"
#include "game/scenes/GameBuild.h"
#include "game/services/AudioManager.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

// The audio manager is looked up at each event, not captured, so play continues silently while
// there is none.
void WireAudio(GameBuild& b) {
    b.hole->onWeaponSwallowed.Subscribe([](Weapon* weapon, float) {
        // Levels count from 1 and the sound index from 0: level 3 plays index 2.
        if (AudioManager* audio = AudioManager::instance)
            audio->PlayAudio(weapon->isBonusItem ? AudioType::BonusItemCollect : AudioType::ItemCollect,
                             weapon->info().level - 1);
    });
    b.hole->onSizeStage.Subscribe([](const SizeStage& stage) {
        // Stage events without growth stay silent.
        if (!stage.grown) return;
        if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(AudioType::SizeUp);
    });
}

}  // namespace sh::game
