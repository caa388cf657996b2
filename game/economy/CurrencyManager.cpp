/*
 * Holds one wallet's balance: UpdateCurrency loads it on first use, adds and saves when asked,
 * redraws the counter and tells the host. A spawned reward is split by FlightShares, and each
 * share waits in a flight total until Land takes it out and hands it to UpdateCurrency. Paid and
 * merely counted shares have separate totals, because OnDestroy credits only the paid ones left in
 * the air. shown_ trails the balance while the counter counts up.
 */
#include "game/economy/CurrencyManager.h"

#include <charconv>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrencyFormat.h"
#include "game/economy/EconomyHost.h"
#include "game/services/AudioManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

namespace {

// Balances saturate instead of wrapping round.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both numbers have the same sign, so the sign of b alone tells
    // which limit was crossed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

}  // namespace

void CurrencyManager::Awake() {
    LoadBalance();
}

void CurrencyManager::Start() {
    UpdateCurrency(0, false, false, true);
}

void CurrencyManager::LoadBalance() {
    // UpdateCurrency may get here before Awake does; a second read would replace a balance that
    // has already changed in memory.
    if (loaded_) return;
    loaded_ = true;
    const std::string text = SaveManager::LoadString(KEY_CURRENCY_OWNED, std::to_string(_defaultValue));
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use: "12x" reads 12 without an
    // error, and only ptr != end rejects it. A number too large for int64 comes back as an error
    // in ec.
    if (ec != std::errc() || ptr != end || text.empty()) {
        Log::Warning("CurrencyManager: saved balance \"", text, "\" under \"", KEY_CURRENCY_OWNED,
                     "\" is not a whole number; using the default ", _defaultValue);
        value = _defaultValue;
    }
    // No play reaches a debt this deep; near the int64 minimum a negation or a spend overflows.
    const int64_t kept = ClampSaved(KEY_CURRENCY_OWNED, value, -kMaxSavedDebt, std::numeric_limits<int64_t>::max());
    _currencyOwned = kept;
    shown_ = kept;
    if (kept != value) SaveBalance();
}

void CurrencyManager::OnDestroy() {
    // Icons still in the air when the scene goes would take their coins with them.
    if (inFlight_ > 0) {
        Log::Info("CurrencyManager: crediting ", inFlight_, " still in flight under \"", KEY_CURRENCY_OWNED,
                  "\"");
        _currencyOwned = SaturatingAdd(_currencyOwned, inFlight_);
        inFlight_ = 0;
        SaveBalance();
    }
}

void CurrencyManager::SaveBalance() {
    SaveManager::SaveString(KEY_CURRENCY_OWNED, std::to_string(_currencyOwned));
}

void CurrencyManager::UpdateCurrency(int64_t value, bool addToMainEarnings, bool addToLevelEarnings,
                                     bool isInit) {
    // A gain that arrives before Awake must be added to the saved balance; added to the initial 0,
    // it would be saved over the old amount.
    LoadBalance();
    if (addToMainEarnings) {
        _currencyOwned = SaturatingAdd(_currencyOwned, value);
        SaveBalance();
    }
    if (value > 0 && _currencyIcon) {
        // Landings can follow faster than a pulse ends, and a pulse cut short may leave the icon
        // enlarged, so each one starts again from scale one.
        motion::DOKill(_currencyIcon);
        _currencyIcon->SetLocalScale(Vec3::One());
        feedback::Pulse(_currencyIcon, 1.1f, 0.1f);
    }
    if (addToLevelEarnings) _currencyEarnedThisLevel = SaturatingAdd(_currencyEarnedThisLevel, value);
    // Only gains count up; the first draw and spends jump straight to the balance.
    DrawCounter(isInit || value <= 0);
    EconomyHost::Current().UpdateUpgradeVisuals();
}

void CurrencyManager::DrawCounter(bool immediate) {
    if (!_currencyText) {
        shown_ = _currencyOwned;
        return;
    }
    motion::DOKill(_currencyText);
    if (immediate || countUpDuration <= 0 || shown_ >= _currencyOwned) {
        shown_ = _currencyOwned;
        _currencyText->SetText(CurrencyFormat::FormatNumber(static_cast<double>(_currencyOwned)));
        return;
    }
    Handle<CurrencyManager> self = handle<CurrencyManager>();
    // shown_ follows each step, so a gain during a count goes on from the number on screen: at 40
    // on the way to 100, a gain of 50 counts from 40 to 150. The handle covers a count that
    // outlives the wallet.
    feedback::CountUp(_currencyText, shown_, _currencyOwned, countUpDuration, [self](int64_t v) {
        if (CurrencyManager* m = self.Get()) m->shown_ = v;
        return CurrencyFormat::FormatNumber(static_cast<double>(v));
    });
}

std::vector<int64_t> CurrencyManager::FlightShares(int64_t value, int maxCount) {
    std::vector<int64_t> shares;
    if (value < 1) return shares;
    const int64_t n = maxCount < 1 ? 1 : maxCount;
    if (value > n) {
        // Example: 47 with at most 20 icons gives 19 shares of 2 and a last one of 9, while 5
        // gives five shares of 1. The sum always equals value.
        shares.assign(static_cast<size_t>(n), value / n);
        shares.back() += value % n;
    } else {
        shares.assign(static_cast<size_t>(value), 1);
    }
    return shares;
}

// The share leaves its flight total before it is credited, so the two never hold it together. A
// null icon, gone before its landing, still pays its share.
void CurrencyManager::Land(GameObject* icon, int64_t amount, bool addToMainEarnings) {
    (addToMainEarnings ? inFlight_ : countedInFlight_) -= amount;
    UpdateCurrency(amount, addToMainEarnings, true, false);
    if (icon) world().Destroy(icon);
    if (_canPlayHaptic) {
        EconomyHost::Current().PlayLightHaptic();
        _canPlayHaptic = false;
        Invoke("EnableHaptic", 0.05f, [this] { _canPlayHaptic = true; });
    }
    if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::Coin);
}

void CurrencyManager::SpawnCoins2D(Vec3 position, int64_t value) {
    std::vector<int64_t> shares = FlightShares(value, _max2DObjectCount);
    if (shares.empty()) return;
    if (!_currency2DTemplate) {
        Log::Warning("CurrencyManager \"", KEY_CURRENCY_OWNED, "\": no icon template; crediting ", value,
                     " at once");
        UpdateCurrency(value, true, true, false);
        return;
    }
    const Vec2 target = AnchoredPositionOver(_currencyTarget, _2DObjectParent);
    Handle<CurrencyManager> self = handle<CurrencyManager>();
    for (int64_t share : shares) {
        GameObject* icon = world().Instantiate(*_currency2DTemplate, _2DObjectParent);
        icon->SetActive(true);
        if (auto* rt = icon->GetComponent<RectTransform>()) rt->anchoredPosition = {position.x, position.y};
        auto* mover = icon->GetComponent<Move2DObjectToUI>();
        if (!mover) mover = icon->AddComponent<Move2DObjectToUI>();
        inFlight_ += share;
        Handle<GameObject> iconHandle = icon->handle();
        mover->SetTarget(
            target, true,
            [self, iconHandle, share] {
                if (CurrencyManager* m = self.Get()) m->Land(iconHandle.Get(), share);
            },
            true);
    }
}

void CurrencyManager::SpawnCoins3D(Vec3 position, int64_t value, bool addToMainEarnings) {
    std::vector<int64_t> shares = FlightShares(value, _max3DObjectCount);
    if (shares.empty()) return;
    // Grows by the whole value at launch and isn't reduced on landing. It comes before the
    // template check so that the at-once path is counted too.
    if (!addToMainEarnings) countedByFlights_ = SaturatingAdd(countedByFlights_, value);
    if (!_currency3DTemplate) {
        Log::Warning("CurrencyManager \"", KEY_CURRENCY_OWNED, "\": no world icon template; counting ", value,
                     " at once");
        UpdateCurrency(value, addToMainEarnings, true, false);
        return;
    }
    // The world point over the counter is worked out by each icon from the screen point.
    const Vec2 target = ScreenPointOf(_currencyTarget);
    Handle<CurrencyManager> self = handle<CurrencyManager>();
    for (size_t i = 0; i < shares.size(); ++i) {
        const int64_t share = shares[i];
        GameObject* icon = world().Instantiate(*_currency3DTemplate, nullptr);
        icon->SetActive(true);
        icon->transform()->SetPosition(position);
        auto* mover = icon->GetComponent<Move3DObjectToUI>();
        if (!mover) mover = icon->AddComponent<Move3DObjectToUI>();
        // With a stagger of 0.05 the fourth icon waits 0.15 s; the default 0 lets them all leave
        // together.
        mover->_burstDelay = flight3DStagger * static_cast<float>(i);
        (addToMainEarnings ? inFlight_ : countedInFlight_) += share;
        Handle<GameObject> iconHandle = icon->handle();
        mover->SetTarget(target, true, [self, iconHandle, share, addToMainEarnings] {
            if (CurrencyManager* m = self.Get()) m->Land(iconHandle.Get(), share, addToMainEarnings);
        });
    }
}

}  // namespace sh::game
