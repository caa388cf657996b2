/*
 * Assembles the offers' interface in code and wires each piece to the component that drives it.
 * The banner and the claim popup keep their component on a separate object, because the panel they
 * show is switched off between uses; both are returned hidden. The gem offer sits on its own
 * button and is not hidden here. Button presses reach the components through handles, so a press
 * after the component is gone does nothing.
 */
#include "game/offers/OffersBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/offers/HomescreenGemOffer.h"
#include "game/offers/LevelBanner.h"
#include "game/offers/TrialSkinClaimPopup.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

// Bars and texts are siblings under one stretched panel, so LevelBanner can move the four of them
// independently. The texts are created after the bars and so are drawn over them.
LevelBanner* BuildLevelBanner(World& w, Transform* canvas, const std::string& name, const std::string& topKey,
                              const std::string& top, const std::string& bottomKey, const std::string& bottom,
                              Color barColor, Color topColor) {
    GameObject* panel = UiRect(w, canvas, name, {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    // Two bars meeting over the middle of the level, each a stripe with a darker lip.
    auto bar = [&](const char* barName, float y, float height) {
        Image* b = UiPlainImage(w, panel->transform(), barName, barColor, {0, y}, {1160, height});
        b->raycastTarget = false;
        // Centred 8 above the bar's bottom edge and 16 high, the lip lies flush with it: for
        // height 230 its centre is at -107 and it covers -115 to -99.
        Image* lip = UiPlainImage(w, b->transform(), "Lip", barColor * Color(0.7f, 0.7f, 0.7f, 1),
                                  {0, -height / 2 + 8}, {1160, 16});
        lip->raycastTarget = false;
        return b->gameObject()->GetComponent<RectTransform>();
    };
    RectTransform* topPanel = bar("TopPanel", 120, 230);
    RectTransform* bottomPanel = bar("BottomPanel", -95, 120);
    Text* topText = UiLabel(w, panel->transform(), "TopText", top, 140, {0, 125}, {1060, 200});
    topText->color = topColor;
    topText->gameObject()->AddComponent<LocalizedText_TMP>(topKey);
    Text* bottomText = UiLabel(w, panel->transform(), "BottomText", bottom, 76, {0, -90}, {1000, 110});
    bottomText->gameObject()->AddComponent<LocalizedText_TMP>(bottomKey);

    auto* banner = w.Create(name + "Animator")->AddComponent<LevelBanner>();
    banner->mainPanel = panel;
    banner->topPanel = topPanel;
    banner->bottomPanel = bottomPanel;
    banner->topText = topText->gameObject()->GetComponent<RectTransform>();
    banner->bottomText = bottomText->gameObject()->GetComponent<RectTransform>();
    banner->Awake();  // the bars' resting places, before the panel hides
    panel->SetActive(false);
    return banner;
}

TrialSkinClaimPopup* BuildTrialSkinClaimPopup(World& w, Transform* canvas) {
    GameObject* panel = UiRect(w, canvas, "TrialSkinClaimPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    auto* popup = w.Create("TrialSkinClaim")->AddComponent<TrialSkinClaimPopup>();
    Handle<TrialSkinClaimPopup> h = popup->handle<TrialSkinClaimPopup>();
    // Created before the card, so it is drawn behind it.
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", style::kDim, {0, 0}, {0, 0});
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();

    Image* card = UiPanel(w, panel->transform(), "Popup", {0, 0}, {860, 1120}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Text* title = UiLabel(w, c, "Title", "KEEP THIS SKIN?", 80, {0, 440}, {800, 110});
    title->color = style::kCoin;
    title->gameObject()->AddComponent<LocalizedText_TMP>("TrialSkin_Title");
    // The skin's card picture on a soft halo.
    Image* halo = UiPlainImage(w, c, "Halo", Color(0.55f, 0.45f, 1.0f, 0.25f), {0, 130}, {470, 470}, 235);
    halo->raycastTarget = false;
    Image* skin = UiPlainImage(w, c, "SkinImage", Color::White(), {0, 130}, {420, 420}, 0);
    // Skin pictures of other proportions fit inside the 420 square instead of being stretched.
    skin->preserveAspect = true;
    skin->raycastTarget = false;
    Text* line = UiLabel(w, c, "Line", "You tried it, now make it yours!", 46, {0, -150}, {780, 80});
    line->color = style::kNeutral;
    line->gameObject()->AddComponent<LocalizedText_TMP>("TrialSkin_Text");

    ButtonParts claim = UiButton(w, c, "ClaimButton", ButtonSkin::Purple, {0, -305}, {620, 180});
    UiIcon(w, claim.root->transform(), "RVIcon", "video", {-200, 10}, 110);
    UiLabel(w, claim.root->transform(), "Label", "CLAIM", 76, {60, 10}, {380, 100})
        ->gameObject()->AddComponent<LocalizedText_TMP>("Claim");
    claim.animator->_onClickEvents.AddListener([h] {
        if (TrialSkinClaimPopup* p = h.Get()) p->TrialSkinClaimClicked();
    });
    ButtonParts no = UiButton(w, c, "NoThanksButton", ButtonSkin::Grey, {0, -470}, {400, 100});
    UiLabel(w, no.root->transform(), "Label", "NO THANKS", 46, {0, 6}, {360, 70})
        ->gameObject()->AddComponent<LocalizedText_TMP>("NoThanks");
    no.animator->_onClickEvents.AddListener([h] {
        if (TrialSkinClaimPopup* p = h.Get()) p->TrialSkinNoThanksClicked();
    });
    // Starts hidden; the popup shows it only after its delay, so the claim button stands alone at
    // first.
    no.root->SetActive(false);

    popup->trialHoleSkinClaimPanel = panel;
    // Only the card is handed over for scaling; the dim is its sibling and keeps its size during
    // the pop.
    popup->trialHoleSkinClaimPopup = c;
    popup->trialHoleSkinImage = skin;
    popup->trialHoleSkinNoThanksButton = no.root;
    panel->SetActive(false);
    return popup;
}

HomescreenGemOffer* BuildHomescreenGemOffer(World& w, Transform* parent, int gems) {
    ButtonParts b = UiButton(w, parent, "HomescreenGemButton", ButtonSkin::Purple, {-150, 420}, {220, 120}, {1, 0});
    UiIcon(w, b.root->transform(), "RVIcon", "video", {-60, 8}, 70);
    // The amount is fixed at build time, 5 giving "+5" and the gem tag, while the payout reads
    // homescreen_gems_rv_value when the video is done. Pass that same value, or the label and the
    // payment differ.
    UiLabel(w, b.root->transform(), "Label", "+" + std::to_string(gems) + " " + UiArt::Tag("gem"), 48, {30, 8},
            {150, 80});
    auto* offer = b.root->AddComponent<HomescreenGemOffer>();
    // The component lives on the very object it hides, so Hide switches off the whole button, icon
    // and label included.
    offer->button = b.root;
    Handle<HomescreenGemOffer> h = offer->handle<HomescreenGemOffer>();
    b.animator->_onClickEvents.AddListener([h] {
        if (HomescreenGemOffer* o = h.Get()) o->HomescreenGemRVClicked();
    });
    return offer;
}

}  // namespace sh::game
