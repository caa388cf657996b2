#pragma once
// One currency wallet (coins or gems): the saved balance, its counter with an icon that
// pulses on a gain, the part earned in the current level, and flights of small icons that
// credit a reward share by share as they land on the counter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class Text;
class RectTransform;
}  // namespace sh

namespace sh::game {

class CurrencyManager : public Behaviour {
public:
    std::string KEY_CURRENCY_OWNED = "CoinsOwned";
    int64_t _defaultValue = 0;
    Text* _currencyText = nullptr;
    Transform* _currencyIcon = nullptr;
    RectTransform* _currencyTarget = nullptr;
    GameObject* _currency2DTemplate = nullptr;
    int _max2DObjectCount = 20;
    Transform* _2DObjectParent = nullptr;
    GameObject* _currency3DTemplate = nullptr;
    int _max3DObjectCount = 20;
    int64_t _currencyOwned = 0;
    int64_t _currencyEarnedThisLevel = 0;
    bool _canPlayHaptic = true;

    // Ours: how long a gain counts up, and how far apart a world flight's icons leave.
    float countUpDuration = 0.35f;
    float flight3DStagger = 0;

    CurrencyManager() = default;
    CurrencyManager(const CurrencyManager&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The one way to change a balance; a negative value spends. Spending more than the
    // balance is not refused here: callers check first.
    void UpdateCurrency(int64_t value, bool addToMainEarnings, bool addToLevelEarnings, bool isInit);
    int64_t GetTotalCurrencyOwned() const { return _currencyOwned; }
    int64_t GetCurrentLevelEarnings() const { return _currencyEarnedThisLevel; }

    // Credit `value` by a flight of icons from `position`: interface space of the icon
    // parent, or world space.
    void SpawnCoins2D(Vec3 position, int64_t value);
    // `addToMainEarnings` false only counts the icons into this level's earnings as they
    // land (coins the end screen pays later), the balance unchanged.
    void SpawnCoins3D(Vec3 position, int64_t value, bool addToMainEarnings = true);

    // Shares of a flight of `value` with at most `maxCount` icons: each icon's amount (the
    // last one carries the remainder). Empty below 1.
    static std::vector<int64_t> FlightShares(int64_t value, int maxCount);

    // Amount still flying toward this counter (to be paid or only counted).
    int64_t InFlight() const { return inFlight_ + countedInFlight_; }
    // Everything world flights were sent to count (not pay) this level, landed or not.
    int64_t CountedByFlights() const { return countedByFlights_; }
    // The number the counter shows (it counts up toward the balance).
    int64_t ShownValue() const { return shown_; }

private:
    void LoadBalance();
    void Land(GameObject* icon, int64_t amount, bool addToMainEarnings = true);
    void DrawCounter(bool immediate);
    void SaveBalance();

    int64_t inFlight_ = 0;
    int64_t countedInFlight_ = 0;
    int64_t countedByFlights_ = 0;
    int64_t shown_ = 0;
    bool loaded_ = false;
};

}  // namespace sh::game
