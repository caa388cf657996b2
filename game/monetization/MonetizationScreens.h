#pragma once
// The monetization screens, built under the game scene's canvas with stable names for QA taps:
//
//   Canvas/StoreScreen (hidden)          Window/CloseButton, Window/RestoreButton,
//                                        Window/StarterPackCard|BasicPackCard|NoAdsCard|VipCard|
//                                        SecondOfferPackCard|GemPackSmall|GemPackMid|GemPackBig|
//                                        CoinPackSmall|CoinPackMid|CoinPackBig|PowerupPackCard|
//                                        ReviveCard|MagnetCard|TimerCard|SpeedCard, each with
//                                        BuyButton (its Price label) and, for the middle and big
//                                        currency packs, Discount
//   Canvas/StarterPackPopup, BasicPackPopup, PowerupPackPopup, SecondOfferPackPopup (hidden):
//                                        Popup/BuyButton, Popup/CloseButton, Popup/Timer
//   Canvas/VipPanel (hidden)             Popup/SubscribeButton, Popup/RestoreButton,
//                                        Popup/CloseButton, Popup/CostInfo
//   Canvas/VipSuccessPanel (hidden)      Popup/Validity, Popup/OkButton
//   Canvas/RatingPanel (hidden)          Popup/RateUsButton, Popup/NoThanksButton
//   Canvas/NoNetworkPanel (hidden)       Popup/ReconnectButton
//   start panel: StoreButton, VipButton, NoAdsButton, StarterPackButton (on the upgrade-button
//   layer, so pressing them never starts play)

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class IAPManager;
class SubscriptionManager;
class StoreScreen;
class RatingManager;
class ConnectivityManager;

// Fills the product ids and pack contents the store sells.
void SetUpCatalogue(IAPManager& store);

StoreScreen* BuildStoreScreen(World& world, Transform* canvas, IAPManager& store, SubscriptionManager& vip);
void BuildOfferPopups(World& world, Transform* canvas, IAPManager& store);
void BuildVipScreens(World& world, Transform* canvas, SubscriptionManager& vip);
void BuildRatingPopup(World& world, Transform* canvas, RatingManager& rating);
void BuildNoNetworkPopup(World& world, Transform* canvas, ConnectivityManager& connectivity);
void BuildStartScreenButtons(World& world, Transform* startPanel, StoreScreen& screen, IAPManager& store,
                             SubscriptionManager& vip);

}  // namespace sh::game
