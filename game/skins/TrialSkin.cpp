/*
 * Dresses or hides a level's trial pickups when the component starts. The shop names the trial
 * skin by index; its look gives the renderers their tints, and the trim template at the same index
 * is copied under each pickup.
 */
#include "game/skins/TrialSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "game/skins/HoleTrim.h"
#include "game/skins/ShopManager.h"

namespace sh::game {

void TrialSkin::EnableTrialSkin() {
    if (!shop) return;
    const int trial = shop->FetchTrialSkinIndex();
    // An index outside the catalogue, or no catalogue at all, counts as no trial skin; this also
    // keeps the look-up of the look in range.
    const bool known = trial >= 0 && shop->catalogue && trial < static_cast<int>(shop->catalogue->skins.size());
    for (GameObject* pickup : world().FindGameObjectsWithTag("SkinTrial", true)) {
        if (!known) {
            pickup->SetActive(false);
            continue;
        }
        const HoleSkinLook& look = shop->catalogue->skins[trial].look;
        int n = 0;
        // Colours alternate in the order found: first renderer ring, second ring2, third ring.
        for (MeshRenderer* r : pickup->GetComponentsInChildren<MeshRenderer>(true))
            r->tint = n++ % 2 ? look.ring2 : look.ring;
        if (trial < static_cast<int>(trimTemplates.size()) && trimTemplates[trial]) {
            GameObject* trim = world().Instantiate(*trimTemplates[trial], pickup->transform());
            // The pickup's ring is small and fixed: the trim keeps its own radius.
            if (auto* follow = trim->GetComponent<HoleTrim>()) follow->radius = [] { return 0.3f; };
            if (auto* fx = trim->GetComponent<ParticleSystem>()) {
                fx->settings().shape.radius = 0.3f;
                fx->settings().rateOverTime = 8;
            }
            trim->SetActive(true);
        }
    }
}

}  // namespace sh::game
