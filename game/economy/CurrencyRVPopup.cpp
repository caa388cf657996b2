/*
 * Offers gems for a rewarded ad: EnableRVPopup fills and shows the panel and starts the close
 * button's timer, ClaimClicked asks the host for an ad, and Grant runs only in that request's
 * callback, sending the gems to the wallet as a flight of icons. CloseClicked hides the panel once
 * the pop-out is over.
 */
#include "game/economy/CurrencyRVPopup.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHost.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {

// The gem's inline icon in the shared sheet (texts of other games' assets say <sprite=0>).
std::string GemTag() {
    std::string tag = UiArt::Tag("gem");
    return tag.empty() ? "<sprite=1>" : tag;
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void CurrencyRVPopup::EnableRVPopup(const std::string& source) {
    const int gems = ABTest::Current().homescreen_gems_rv_value;
    if (_RVPopupText) {
        std::string text = "<size=90>+";
        text.append(std::to_string(gems)).append("</size> ").append(GemTag());
        _RVPopupText->SetText(text);
    }
    std::string placement = "NotEnoughGemsPopup_";
    AdsAnalyticsService::Instance().RewardedAdSuggested(placement.append(source));
    SetActive(_RVPanel, true);
    if (_RVPopup) feedback::PopIn(_RVPopup, 0.2f);
    SetActive(_touchBlocker, false);
    if (_closeButton) {
        _closeButton->SetActive(false);
        // On a second opening, a timer left from the first would bring the button up too early.
        CancelInvoke("ShowClose");
        Invoke("ShowClose", ABTest::Current().iap_close_button_delay, [this] {
            if (!_closeButton) return;
            _closeButton->SetActive(true);
            feedback::PopIn(_closeButton->transform(), 0.2f);
        });
    }
}

void CurrencyRVPopup::ClaimClicked() {
    Handle<CurrencyRVPopup> self = handle<CurrencyRVPopup>();
    EconomyHost::Current().ShowRV(
        [self] {
            // The amount is read at payout, not when the offer was drawn. If the popup is gone by
            // then, nothing is granted.
            if (CurrencyRVPopup* p = self.Get()) p->Grant(ABTest::Current().homescreen_gems_rv_value);
        },
        "NotEnoughGemsPopup");
}

void CurrencyRVPopup::Grant(int gems) {
    // Touches stay blocked for 0.8 s after the grant, while the icons set off.
    SetActive(_touchBlocker, true);
    if (gemWallet) gemWallet->SpawnCoins2D({0, 0, 0}, gems);
    Invoke("HideBlocker", 0.8f, [this] { SetActive(_touchBlocker, false); });
}

void CurrencyRVPopup::CloseClicked() {
    // A pending ShowClose would otherwise switch the button on again after the panel was closed.
    CancelInvoke("ShowClose");
    Handle<CurrencyRVPopup> self = handle<CurrencyRVPopup>();
    auto done = [self] {
        CurrencyRVPopup* p = self.Get();
        if (!p) return;
        SetActive(p->_RVPanel, false);
        if (p->_closeButton) {
            p->_closeButton->SetActive(false);
            p->_closeButton->transform()->SetLocalScale(Vec3::Zero());
        }
    };
    if (_RVPopup)
        feedback::PopOut(_RVPopup, 0.2f).OnComplete(done);
    else
        done();
}

}  // namespace sh::game
