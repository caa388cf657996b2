/*
 * Builds the chest button with its key row, the hidden flying key and the room's panel in code,
 * then hands every piece to one ChestRewardHandler. The handler is created first, so the button
 * listeners and key slots can refer to it, and most of its scene references are filled in at the
 * end. The holder, the flying key and the panel all start hidden; from then on the handler decides
 * what is shown.
 */
#include "game/chestroom/ChestRoomBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/chestroom/ChestKey.h"
#include "game/chestroom/ChestPrizes.h"
#include "game/chestroom/ChestRewardHandler.h"
#include "game/chestroom/ChestRewardItem.h"
#include "game/chestroom/TreasureChestAnimator.h"
#include "game/config/GameLayers.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr Color kSlot{0.10f, 0.08f, 0.16f, 0.55f};
constexpr Color kRoomDim{0.06f, 0.04f, 0.12f, 0.82f};
constexpr Color kBadge{0.95f, 0.25f, 0.30f, 1};

Text* Label(World& w, Transform* parent, const char* name, const std::string& text, float size, Vec2 pos, Vec2 box,
            const char* key = nullptr, Color color = Color(1, 1, 1, 1)) {
    Text* t = UiFittedLabel(w, parent, name, text, size, pos, box);
    t->color = color;
    // Labels let taps through to the button or panel they lie on.
    t->raycastTarget = false;
    if (key) t->gameObject()->AddComponent<LocalizedText_TMP>(key);
    return t;
}

// A key slot: a dark hollow with the gold key over it and the sparkles of a landing.
ChestKey* KeySlot(World& w, Transform* parent, const std::string& name, Vec2 pos, float size) {
    // The hollow is the slot's root and carries the ChestKey; the pictures are its children, so
    // the slot moves and hides as one.
    Image* hollow = UiPlainImage(w, parent, name, kSlot, pos, {size, size}, size * 0.5f);
    hollow->raycastTarget = false;
    Image* empty = UiIcon(w, hollow->transform(), "Empty", "key", {0, 0}, size * 0.8f);
    empty->color = Color(0, 0, 0, 0.35f);
    empty->raycastTarget = false;
    Image* spark = UiIcon(w, hollow->transform(), "Sparkle", "star", {0, 0}, size * 1.3f);
    spark->color = Color(1, 0.95f, 0.55f, 0.8f);
    spark->raycastTarget = false;
    // The sparkles and the gold key start hidden, so a new slot looks empty until the handler
    // lights it from the saved count.
    spark->gameObject()->SetActive(false);
    Image* key = UiIcon(w, hollow->transform(), "Key", "key", {0, 0}, size * 0.9f);
    key->raycastTarget = false;
    key->gameObject()->SetActive(false);
    auto* slot = hollow->gameObject()->AddComponent<ChestKey>();
    slot->_activeKeyIcon = key->transform();
    slot->_collectParticle = spark->gameObject();
    return slot;
}

// Icons by RewardType: coins, gems, skin, trial skin, magnet, timer, no ads, and the super
// kinds with their plain icons.
std::vector<SpriteRef> RewardIcons() {
    // The order must follow RewardType, because the handler's IconFor uses the enum's value as the
    // index; a kind added in the middle of the enum needs its icon at the same place.
    const char* names[] = {"coin", "gem", "star", "star", "magnet", "timer", "close", "magnet", "timer", "magnet"};
    std::vector<SpriteRef> icons;
    for (const char* n : names) icons.push_back(UiArt::Get(n));
    return icons;
}

}  // namespace

ChestRewardHandler* BuildChestRoom(World& w, Transform* canvas, Vec2 holderAt) {
    auto* handler = w.Create("ChestRewardHandler")->AddComponent<ChestRewardHandler>();
    // The listeners below hold this handle and not the pointer, so a tap that comes after the
    // handler is gone does nothing.
    Handle<ChestRewardHandler> h = handler->handle<ChestRewardHandler>();
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);

    // The chest button with its key row under it; it stands in the start screen's left column.
    GameObject* holder = UiRect(w, canvas, "ChestKeyHolder", holderAt, {190, 250}, {0, 1});
    ButtonParts button = UiButton(w, holder->transform(), "ChestRoomButton", ButtonSkin::Yellow, {0, 40}, {170, 170});
    Image* chestIcon = UiIcon(w, button.root->transform(), "Icon", "chest", {0, 14}, 118);
    // The icon covers much of the button and would otherwise take its taps.
    chestIcon->raycastTarget = false;
    // The chest on the button comes alive now and then, like the room's.
    auto* idle = chestIcon->gameObject()->AddComponent<TreasureChestAnimator>();
    idle->delay = 2.5f;
    idle->seed = 0xC4E50u;
    Label(w, button.root->transform(), "Label", "KEYS", 30, {0, -58}, {160, 44}, "Keys");
    Image* tag = UiPlainImage(w, button.root->transform(), "NewTag", kBadge, {66, 66}, {56, 56}, 28);
    tag->raycastTarget = false;
    Label(w, tag->transform(), "Mark", "!", 40, {0, 2}, {50, 50});
    tag->gameObject()->SetActive(false);
    button.animator->_onClickEvents.AddListener([h] {
        if (ChestRewardHandler* c = h.Get()) c->ShowChestRewardPanel();
    });
    GameObject* row = UiRect(w, holder->transform(), "Keys", {0, -90}, {190, 64});
    Image* rowBack = UiPlainImage(w, row->transform(), "Back", Color(0.10f, 0.08f, 0.16f, 0.55f), {0, 0}, {188, 62}, 31);
    rowBack->raycastTarget = false;
    // Slots are added from left to right at x = -58, 0 and 58, so slot 0, the first key's, is the
    // leftmost. The 3 has to agree with the handler's _totalKeyCount.
    for (int i = 0; i < 3; ++i)
        handler->_chestKeysWhileCollectingKeys.push_back(
            KeySlot(w, row->transform(), "Key_" + std::to_string(i), {-58.0f + 58.0f * i, 0}, 52));
    // Done after the button and the row are built, so that they are in the tree when the layer is
    // set; a negative layer means the name was not found, and the objects keep the layer they
    // have.
    if (layer >= 0) SetLayerInTree(holder, layer);
    // The handler's Update switches it on when the start screen rule or a landing key asks for it.
    holder->SetActive(false);

    // The key that flies from the level into its slot.
    Image* flying = UiIcon(w, canvas, "ChestKeyFlying", "key", {0, 0}, 110);
    flying->raycastTarget = false;
    // This one is only a template: CollectKey makes a copy of it, and the copy is destroyed on
    // landing.
    flying->gameObject()->SetActive(false);

    // The room.
    GameObject* panel = UiRect(w, canvas, "ChestRoomPanel", {0, 0}, {0, 0});
    // The zero size given above does not matter, since the rect is stretched over its parent.
    panel->GetComponent<RectTransform>()->Stretch();
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", kRoomDim, {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* card = UiPanel(w, panel->transform(), "Popup", {0, -20}, {960, 1360}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Label(w, c, "Title", "TREASURE ROOM", 80, {0, 580}, {760, 110}, "ChestRoom", style::kCoin);
    Label(w, c, "Subtitle", "PICK A CHEST!", 48, {0, 480}, {760, 70}, "ChestRoom_Pick", style::kNeutral);

    GameObject* best = UiRect(w, c, "BestPrize", {0, 380}, {520, 100});
    Image* bestBack = UiPlainImage(w, best->transform(), "Back", Color(1.0f, 0.84f, 0.30f, 1), {0, 0}, {520, 96}, 48);
    bestBack->raycastTarget = false;
    Image* bestIcon = UiIcon(w, best->transform(), "Icon", "magnet", {-190, 0}, 90);
    bestIcon->raycastTarget = false;
    Label(w, best->transform(), "Label", "BEST PRIZE", 46, {50, 2}, {380, 70}, "ChestRoom_BestPrize");
    // The handler's Start shows the badge only when the best prize is a power-up.
    best->SetActive(false);

    // Nine chests in three rows; each wobbles on its own clock until it is opened.
    GameObject* chests = UiRect(w, c, "Chests", {0, -60}, {900, 780});
    for (int i = 0; i < 9; ++i) {
        // The remainder gives the column and the division the row, from the top left: chest 5 is
        // in column 2 of row 1, at (290, 0).
        const Vec2 at{-290.0f + 290.0f * static_cast<float>(i % 3), 260.0f - 260.0f * static_cast<float>(i / 3)};
        ButtonParts chest = UiButton(w, chests->transform(), "Chest_" + std::to_string(i), ButtonSkin::Blue, at,
                                     {260, 240});
        Transform* ct = chest.root->transform();
        GameObject* closed = UiRect(w, ct, "Closed", {0, 0}, {240, 220});
        UiIcon(w, closed->transform(), "Icon", "chest", {0, 6}, 190)->raycastTarget = false;
        // The animator sits on the closed look and not on the chest's root, so the wobble does not
        // touch the opened look.
        auto* wobble = closed->AddComponent<TreasureChestAnimator>();
        // The delays run 1.0, 1.17, 1.34 and 1.51 and then repeat, so chests 0 and 4 share one;
        // their seeds still differ.
        wobble->delay = 1.0f + 0.17f * static_cast<float>(i % 4);
        wobble->seed = 0xC4E57u + static_cast<uint32_t>(i);
        GameObject* opened = UiRect(w, ct, "Opened", {0, 0}, {240, 220});
        UiIcon(w, opened->transform(), "Chest", "chest_open", {0, -30}, 150)->raycastTarget = false;
        Image* prize = UiIcon(w, opened->transform(), "PrizeIcon", "coin", {-40, 58}, 96);
        prize->raycastTarget = false;
        // The coin icon and the "0" only hold the place; ShowRewardData fills in the real prize
        // before the opened look is shown.
        Text* amount = Label(w, opened->transform(), "Amount", "0", 56, {58, 56}, {130, 70});
        opened->SetActive(false);
        auto* item = chest.root->AddComponent<ChestRewardItem>();
        item->_notCollectedPanel = closed->transform();
        item->_collectedPanel = opened->transform();
        item->_collectItemIcon = prize;
        item->_collectedItemAmountText = amount;
        item->button = chest.animator;
        // The place in this list is the index that GiveRewardOnClick receives, so chest i of the
        // grid is entry i.
        handler->_chestRewardItems.push_back(item);
    }

    GameObject* keys = UiRect(w, c, "Keys", {0, -540}, {420, 110});
    Image* keysBack = UiPlainImage(w, keys->transform(), "Back", Color(0.10f, 0.08f, 0.16f, 0.85f), {0, 0}, {400, 104}, 52);
    keysBack->raycastTarget = false;
    // Filled from left to right like the row beside the button, so a slot number means the same
    // key in both rows.
    for (int i = 0; i < 3; ++i)
        handler->_chestKeysWhileCollectingRewards.push_back(
            KeySlot(w, keys->transform(), "Key_" + std::to_string(i), {-120.0f + 120.0f * i, 0}, 88));

    ButtonParts close = UiCloseButton(w, c, "CloseButton", {420, 620}, 110);
    close.animator->_onClickEvents.AddListener([h] {
        if (ChestRewardHandler* r = h.Get()) r->CloseChestRewardPanel();
    });

    // Takes every tap while a prize is being granted.
    GameObject* blocker = UiRect(w, panel->transform(), "TouchBlocker", {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    // Fully transparent: the image is there to catch taps, not to be seen.
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->SetActive(false);
    if (layer >= 0) SetLayerInTree(panel, layer);
    // Hidden last, once its whole tree exists; the handler reads this flag as the room being
    // closed.
    panel->SetActive(false);

    handler->keyTemplate = flying->gameObject();
    handler->_spawnParent = canvas;
    handler->_visualKeyHolder = holder->GetComponent<RectTransform>();
    handler->touchBlocker = blocker;
    handler->_closeButton = close.root;
    handler->_chestRewardPanel = panel;
    // Only the card pops in and shrinks; the dim is its sibling and keeps covering the screen
    // meanwhile.
    handler->_chestRewardCard = c;
    handler->_collectKeyButton = button.root;
    handler->chestRewardButtonNewTag = tag->gameObject();
    handler->bestPrizeVisualGo = best;
    handler->bestPrizeIcon = bestIcon;
    // The handler gets both lists and chooses between them in Start, so they must be in place
    // before it runs.
    handler->_rewardList = chestroom::RewardList();
    handler->_rewardListIteration = chestroom::RewardListIteration();
    handler->_rewardIconSprites = RewardIcons();
    return handler;
}

}  // namespace sh::game
