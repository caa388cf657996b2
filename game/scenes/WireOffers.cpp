// The offers around a level: the boss-level and bonus-level banners the controller raises, the
// trial skin's claim popup standing in front of the end screen, and the homescreen gem button
// (hidden from the start, as the start-up and play start hide it).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/monetization/RatingManager.h"
#include "game/offers/HomescreenGemOffer.h"
#include "game/offers/LevelBanner.h"
#include "game/offers/OffersBuilders.h"
#include "game/offers/TrialSkinClaimPopup.h"
#include "game/scenes/GameBuild.h"
#include "game/skins/ShopManager.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

void WireOffers(GameBuild& b) {
    LevelBanner* boss = BuildLevelBanner(b.world, b.canvas, "BossLevelBanner", "BossBannerTop", "BOSS",
                                         "BossBannerBottom", "LEVEL", Color::Hex(0xE5484D), style::kCoin);
    LevelBanner* bonus = BuildLevelBanner(b.world, b.canvas, "BonusLevelBanner", "BonusBannerTop", "BONUS",
                                          "BonusBannerBottom", "LEVEL", Color::Hex(0x8E5BEF), style::kCoin);
    b.gm->onBossLevelBanner.Subscribe([boss] { boss->Animate(); });
    // The bonus banner waits while the rating prompt covers the start screen, and plays once the
    // prompt has gone.
    b.gm->onBonusLevelBanner.Subscribe([bonus] {
        RatingManager* rating = RatingManager::instance;
        if (!rating || !rating->IsShowing()) {
            bonus->Animate();
            return;
        }
        rating->onPopupHidden = [] {
            if (GameManager* gm = GameManager::gm; gm && gm->isBonusLevel && !gm->started) gm->AnimateBonusLevelBanner();
        };
    });

    TrialSkinClaimPopup* trial = BuildTrialSkinClaimPopup(b.world, b.canvas);
    trial->shop = ShopManager::instance;
    if (trial->shop) trial->shop->trialImage = trial->trialHoleSkinImage;
    if (FinishSequence* finish = b.finish) {
        finish->beforeEndScreen = [trial](const EndBanner& banner) { return trial->TakeBanner(banner); };
        trial->endScreen = [finish](const EndBanner& banner) {
            if (finish->endScreen) finish->endScreen->ShowBanner(banner);
        };
    }

    const int gems = ABTest::instance ? ABTest::instance->homescreen_gems_rv_value : 1;
    HomescreenGemOffer* gemOffer = BuildHomescreenGemOffer(b.world, b.startPanel ? b.startPanel : b.canvas, gems);
    gemOffer->gemWallet = b.gm->diamondManager;
    gemOffer->Hide();
}

}  // namespace sh::game
