#include "game/wordhunt/WordHuntBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiMotionParts.h"
#include "game/ui/UiStyle.h"
#include "game/wordhunt/UI_WordHuntLetter.h"
#include "game/wordhunt/UI_WordHuntPanel.h"
#include "game/wordhunt/UI_WordHuntRewardScreen.h"

namespace sh::game {

namespace {

constexpr Color kRim = Color::Hex(0xE0B94A);
constexpr Color kRimShade = Color::Hex(0xB8902E);
constexpr Color kIvory = Color::Hex(0xFBF1D6);
constexpr Color kInk = Color::Hex(0x4A2C17);
constexpr Color kRibbon = Color::Hex(0x33A852);
constexpr Color kRibbonLip = Color::Hex(0x23803C);
constexpr Vec2 kSlot{112, 124};

Image* Shape(World& w, Transform* parent, const char* name, Color c, Vec2 pos, Vec2 size, float radius) {
    Image* image = UiPlainImage(w, parent, name, c, pos, size, radius);
    image->raycastTarget = false;
    return image;
}

// A letter tile as the level shows it: a gold rim with a darker lip, an ivory face and the
// letter in dark ink. Returns the face and the letter.
std::pair<Image*, Text*> Tile(World& w, Transform* parent, Vec2 size) {
    Shape(w, parent, "Lip", kRimShade, {0, -6}, size, 20);
    Shape(w, parent, "Rim", kRim, {0, 0}, size, 20);
    Image* face = Shape(w, parent, "Face", kIvory, {0, 2}, {size.x - 18, size.y - 20}, 14);
    Text* letter = UiLabel(w, parent, "Text", "", size.y * 0.62f, {0, 2}, size);
    letter->outlineWidth = 0;
    letter->color = kInk;
    return {face, letter};
}

}  // namespace

UI_WordHuntPanel* BuildWordHuntPanel(World& w, Transform* canvas, Transform* templates) {
    GameObject* root = UiRect(w, canvas, "WordHuntPanel", {0, 0}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    auto* panel = root->AddComponent<UI_WordHuntPanel>();

    // Under the level bar and the timer, centred.
    GameObject* popup = UiRect(w, root->transform(), "Popup", {0, -610}, {1000, 250}, {0.5f, 1});
    Transform* p = popup->transform();
    GameObject* burst = UiRect(w, p, "FillVFX", {0, 0}, {1040, 300});
    Shape(w, burst->transform(), "Glow", Color{1.0f, 0.86f, 0.35f, 0.55f}, {0, 0}, {1040, 300}, 150);
    burst->AddComponent<PopOnEnable>()->hold = 0.6f;
    burst->SetActive(false);
    Shape(w, p, "Shadow", Color{0, 0, 0, 0.18f}, {0, -8}, {900, 220}, 40);
    Shape(w, p, "Card", Color{0.16f, 0.12f, 0.30f, 0.88f}, {0, 0}, {900, 220}, 40);
    Text* title = UiLabel(w, p, "Title", "WORD HUNT", 40, {0, 78}, {700, 56});
    title->color = style::kCoin;
    title->gameObject()->AddComponent<LocalizedText_TMP>("WordHunt");
    GameObject* row = UiRect(w, p, "Letters", {0, -22}, {880, kSlot.y});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 14;
    layout->childAlignment = ChildAlignment::MiddleCenter;

    // The slot template.
    GameObject* slotObject = UiRect(w, templates, "Letter", {0, 0}, kSlot);
    auto* slot = slotObject->AddComponent<UI_WordHuntLetter>();
    auto [face, letter] = Tile(w, slotObject->transform(), kSlot);
    slot->_face = face;
    slot->_text = letter;
    GameObject* sparkle = UiRect(w, slotObject->transform(), "ClaimVFX", {0, 0}, {170, 170});
    Shape(w, sparkle->transform(), "Ring", Color{1.0f, 0.95f, 0.6f, 0.7f}, {0, 0}, {170, 170}, 85);
    sparkle->AddComponent<PopOnEnable>();
    sparkle->SetActive(false);
    sparkle->transform()->SetSiblingIndex(0);

    // The letter that flies from the hole to its slot, drawn over the panel.
    GameObject* flying = UiRect(w, templates, "FlyingLetter", {0, 0}, kSlot);
    Tile(w, flying->transform(), kSlot);
    GameObject* flights = UiRect(w, root->transform(), "Flights", {0, 0}, {0, 0});
    flights->GetComponent<RectTransform>()->Stretch();

    panel->charactersContainer = row->transform();
    panel->characterTemplate = slotObject;
    panel->fillVFX = burst;
    panel->_popUpAnimation = popup->GetComponent<RectTransform>();
    panel->flyingLetterTemplate = flying;
    panel->flightLayer = flights->transform();
    // Created active: the pop-up starts out of sight.
    popup->transform()->SetLocalScale(Vec3::Zero());
    return panel;
}

UI_WordHuntRewardScreen* BuildWordHuntRewardScreen(World& w, Transform* canvas) {
    GameObject* root = UiRect(w, canvas, "WordHuntRewardScreen", {0, 0}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    auto* screen = root->AddComponent<UI_WordHuntRewardScreen>();
    Image* dim = UiPlainImage(w, root->transform(), "Dim", Color(0.06f, 0.04f, 0.12f, 0.86f), {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();  // takes the presses behind the card

    Image* card = UiPanel(w, root->transform(), "Popup", {0, -10}, {900, 1120}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Shape(w, c, "RibbonLip", kRibbonLip, {0, 496}, {780, 150}, 40);
    Shape(w, c, "Ribbon", kRibbon, {0, 506}, {780, 140}, 40);
    UiLabel(w, c, "Title", "WORD COMPLETE!", 80, {0, 510}, {740, 130})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("WordHunt_Complete");
    // The word in gold tiles' colours, big.
    Shape(w, c, "WordBackLip", kRimShade, {0, 304}, {760, 170}, 36);
    Shape(w, c, "WordBack", kRim, {0, 310}, {760, 170}, 36);
    Shape(w, c, "WordFace", kIvory, {0, 312}, {730, 140}, 28);
    Text* word = UiLabel(w, c, "Word", "WORD", 110, {0, 312}, {720, 140});
    word->outlineWidth = 0;
    word->color = kInk;
    word->autoSize = true;
    screen->wordTmp = word;
    // The reward: a glow, its icon and amount.
    Shape(w, c, "RewardGlow", Color{1.0f, 0.88f, 0.4f, 0.45f}, {0, 80}, {330, 330}, 165);
    screen->rewardIcon = UiIcon(w, c, "RewardIcon", "coin", {0, 100}, 220);
    screen->rewardAmount = UiLabel(w, c, "RewardAmount", "0", 96, {0, -70}, {600, 120});
    screen->rewardAmount->color = style::kCoin;

    ButtonParts claim = UiButton(w, c, "ClaimButton", ButtonSkin::Green, {0, -220}, {560, 150});
    UiLabel(w, claim.root->transform(), "Label", "CLAIM", 68, {0, 8}, {500, 110})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    ButtonParts rv = UiButton(w, c, "RvClaimButton", ButtonSkin::Purple, {0, -220}, {560, 150});
    UiIcon(w, rv.root->transform(), "Video", "video", {-180, 8}, 90);
    UiLabel(w, rv.root->transform(), "Label", "CLAIM", 68, {50, 8}, {380, 110})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Claim");
    ButtonParts extra = UiButton(w, c, "RvClaimExtraButton", ButtonSkin::Purple, {0, -360}, {640, 130});
    UiIcon(w, extra.root->transform(), "Video", "video", {-235, 6}, 80);
    UiLabel(w, extra.root->transform(), "Label", "CLAIM BOTH", 50, {-20, 6}, {330, 90})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("WordHunt_ClaimBoth");
    screen->additionalRewardIcon = UiIcon(w, extra.root->transform(), "ExtraIcon", "gem", {190, 6}, 64);
    screen->additionalRewardAmount = UiLabel(w, extra.root->transform(), "ExtraAmount", "+0", 44, {262, 6}, {120, 80});
    ButtonParts lose = UiButton(w, c, "LoseItButton", ButtonSkin::Grey, {0, -492}, {420, 96});
    UiLabel(w, lose.root->transform(), "Label", "LOSE IT", 40, {0, 4}, {380, 76})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("WordHunt_LoseIt");

    Handle<UI_WordHuntRewardScreen> h = screen->handle<UI_WordHuntRewardScreen>();
    claim.animator->_onClickEvents.AddListener([h] {
        if (auto* s = h.Get()) s->OnClaimButtonClicked();
    });
    rv.animator->_onClickEvents.AddListener([h] {
        if (auto* s = h.Get()) s->OnRvClaimButtonClicked();
    });
    extra.animator->_onClickEvents.AddListener([h] {
        if (auto* s = h.Get()) s->OnExtraRvClaimButtonClicked();
    });
    lose.animator->_onClickEvents.AddListener([h] {
        if (auto* s = h.Get()) s->OnLoseItButtonClicked();
    });
    screen->_claimButton = claim.root;
    screen->_rvClaimButton = rv.root;
    screen->_rvClaimExtraButton = extra.root;
    screen->_loseItButton = lose.root;
    screen->_allButtons = {claim.root, rv.root, extra.root, lose.root};
    screen->card = c;
    SetLayerInTree(root, layers::UpgradeButtonLayer());
    root->SetActive(false);
    return screen;
}

}  // namespace sh::game
