/*
 * Keeps the chosen card of one weapon kind and passes the matching look on to WeaponLooks. Init
 * restores the choice from the save, CheckForVIP may take it back, and InitSetForLevel then shows
 * the set as open or closed. Later changes go through SetActiveItem, which accepts only a card the
 * player may use. The card pictures are borrowed from the shop's sprite sets and must be reset
 * before those are freed.
 */
#include "game/weaponskins/WeaponSkinSet.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/shootout/WeaponLooks.h"
#include "game/skins/CardEffects.h"
#include "game/weaponskins/WeaponShopItem.h"
#include "game/weaponskins/WeaponSkinRecords.h"
#include "game/weaponskins/WeaponsShop.h"

namespace sh::game {

namespace {
bool RealisticIsDefault() {
    return ABTest::instance && ABTest::instance->WeaponSkinRealisticIsDefault;
}
}  // namespace

// An index outside the three cards falls back to look 0, so WeaponLooks is not handed -1.
int WeaponSkinSet::ActiveLook() const {
    const int look = LookIndexForCard(activeItemIndex, RealisticIsDefault());
    return look < 0 ? 0 : look;
}

void WeaponSkinSet::Init() {
    // The clamp keeps a stray saved number from indexing outside setItems, which CheckForVIP does
    // without a check.
    activeItemIndex = std::clamp(SaveManager::LoadInt(KEY_ACTIVE_ITEM, activeItemIndex), 0, 2);
    WeaponLooks::Set(weapon, ActiveLook());
    CheckForVIP();
}

void WeaponSkinSet::CheckForVIP() {
    WeaponShopItem* chosen = setItems[activeItemIndex];
    const bool vip = _manager && _manager->Progress().isVip;
    // A VIP card stays chosen only while the player is VIP, unless its record is unlocked in its
    // own right. Otherwise the choice returns to card 0 and is saved at once.
    if (!vip && chosen && chosen->isUnlockedForVIP && !chosen->data().isUnlocked) {
        activeItemIndex = 0;
        SaveManager::SaveInt(KEY_ACTIVE_ITEM, 0);
        WeaponLooks::Set(weapon, ActiveLook());
    }
    // The cards are set up after the possible fallback, so InitItem meets the final
    // activeItemIndex.
    for (WeaponShopItem* card : setItems)
        if (card) card->InitItem(this);
}

void WeaponSkinSet::InitSetForLevel(bool isAvailable, int level) {
    _isUnlocked = isAvailable;
    levelToUnlock = level;
    for (WeaponShopItem* card : setItems) {
        if (!card) continue;
        // A closed set shows its pictures tinted black, without banners, buttons or outline. The
        // outline is only switched off here; opening a set does not light it.
        if (card->itemImage) card->itemImage->color = isAvailable ? Color::White() : Color::Black();
        if (card->bannerHolder) card->bannerHolder->SetActive(isAvailable);
        if (card->button) card->button->SetActive(isAvailable);
        if (!isAvailable && card->activeOutline) card->activeOutline->SetActive(false);
    }
    if (LocalizationManager::Instance) {
        // An empty translation leaves the previous prefix in use.
        std::string text = LocalizationManager::Instance->GetTextInCurrentLanguage("AvailableAtLevel");
        if (!text.empty()) availableAtLevelPrefix = text;
    }
    if (_availableAtLevelText) {
        // Built from the prefix every time, so the level number never piles up.
        _availableAtLevelText->SetText(availableAtLevelPrefix + " " +
                                       std::to_string(LevelIndicesHelper::GetVisibleLevelIndex(level)));
        _availableAtLevelText->gameObject()->SetActive(!isAvailable);
    }
}

void WeaponSkinSet::SetActiveItem(WeaponShopItem* card) {
    // A card the player may not use changes nothing, so a new unlock must be recorded before this
    // call.
    if (!card || !card->IsOwnedForPlayer()) return;
    activeItemIndex = card->index;
    SaveManager::SaveInt(KEY_ACTIVE_ITEM, activeItemIndex);
    for (WeaponShopItem* c : setItems)
        if (c && c->activeOutline) c->activeOutline->SetActive(_isUnlocked && c == card);
    WeaponLooks::Set(weapon, ActiveLook());
    if (_manager) _manager->SaveShopData();
}

void WeaponSkinSet::SetWeaponSprites(int position) {
    if (!_manager || !_manager->defaultSet) return;
    const bool realistic = RealisticIsDefault();
    // Indexed by card, with the same swap as LookIndexForCard: when realistic is the default, card
    // 0 takes realisticSet and also maps to look 1. Change both together or the picture and the
    // worn look will differ.
    const SpriteSet* sets[3] = {realistic ? _manager->realisticSet.get() : _manager->defaultSet.get(),
                                realistic ? _manager->defaultSet.get() : _manager->realisticSet.get(),
                                _manager->crazySet.get()};
    for (int i = 0; i < 3; ++i) {
        WeaponShopItem* card = setItems[i];
        if (!card || !card->itemImage || !sets[i]) continue;
        if (position >= 0 && position < static_cast<int>(sets[i]->sprites.size()))
            card->itemImage->sprite = sets[i]->sprites[position];
    }
}

void WeaponSkinSet::ResetWeaponSprites() {
    for (WeaponShopItem* card : setItems)
        if (card && card->itemImage) card->itemImage->sprite = nullptr;
}

// The card must already be owned, or SetActiveItem will refuse it. InitItem comes last so the card
// is set up with the new choice in place.
void WeaponSkinSet::ShowUnlock(WeaponShopItem* card) {
    if (!card) return;
    if (_manager) {
        _manager->SaveShopData();
        if (_manager->confetti && card->cardTransform) _manager->confetti->Burst(card->cardTransform);
    }
    PopCard(card->cardTransform);
    SetActiveItem(card);
    card->InitItem(this);
}

}  // namespace sh::game
