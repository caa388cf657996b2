/*
 * Builds the whole revive panel under the given canvas and returns the ReviveOffer that drives it.
 * The objects are made from back to front: dim, card with its texts, bar and buttons, then a
 * blocker over them all. Each button forwards its press to a ReviveOffer method through a handle.
 * The pointers the offer needs are handed over once all the parts exist, and the panel is hidden
 * last, so the caller gets a closed offer.
 */
#include "game/revive/ReviveOfferBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/revive/ReviveOffer.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// Takes the method as a member pointer, so one helper serves all three buttons. The handle is
// looked up at each press, not when wired, so a press after the offer is gone does nothing.
void OnClick(ButtonParts& b, Handle<ReviveOffer> offer, void (ReviveOffer::*action)()) {
    b.animator->_onClickEvents.AddListener([offer, action] {
        if (ReviveOffer* o = offer.Get()) (o->*action)();
    });
}

}  // namespace

ReviveOffer* BuildReviveOffer(World& w, Transform* canvas) {
    // The zero size is only a start value, since Stretch on the next line fits the panel to its
    // parent.
    GameObject* panel = UiRect(w, canvas, "RevivePanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    // The offer lives on its own object: its routines run while the panel is hidden.
    auto* offer = w.Create("ReviveOffer")->AddComponent<ReviveOffer>();
    // The listeners below keep this handle and not the raw pointer, because the buttons and the
    // offer sit on separate objects and can end at different times.
    Handle<ReviveOffer> h = offer->handle<ReviveOffer>();
    // The dim takes the presses behind the card.
    Image* dim = UiPlainImage(w, panel->transform(), "Dim", style::kDim, {0, 0}, {0, 0});
    // Made before the card, so it comes earlier among the panel's children and stays behind it.
    dim->gameObject()->GetComponent<RectTransform>()->Stretch();

    Image* card = UiPanel(w, panel->transform(), "Popup", {0, -60}, {860, 1140}, ButtonSkin::Panel);
    Transform* c = card->transform();
    Text* title = UiLabel(w, c, "Title", "NEED MORE TIME?", 78, {0, 450}, {800, 110});
    title->color = style::kCoin;
    // The English title is what the label is built with; the component carries the key for its
    // translation.
    title->gameObject()->AddComponent<LocalizedText_TMP>("ReviveTitle");

    UiIcon(w, c, "TimerIcon", "timer", {-170, 275}, 190);
    // The label is handed over as reviveValueText, so this text only fills the place until the
    // offer writes its own.
    Text* value = UiLabel(w, c, "ReviveValue", "+15s", 150, {110, 270}, {420, 190});
    value->color = style::kPositive;
    Text* line = UiLabel(w, c, "Line", "Keep going and finish the level!", 44, {0, 125}, {780, 70});
    line->color = style::kNeutral;
    line->gameObject()->AddComponent<LocalizedText_TMP>("ReviveText");

    // The countdown: a dark track, the bar that runs out and the seconds left over it.
    Image* track = UiPlainImage(w, c, "CountdownTrack", Color(0.10f, 0.08f, 0.16f, 0.85f), {0, 20}, {700, 64}, 32);
    // Neither the track nor the fill may take presses; both are only for show.
    track->raycastTarget = false;
    // At 688 by 52 in a 700 by 64 track, the bar leaves an even 6 units of dark rim on each side.
    Image* fill = UiPlainImage(w, track->transform(), "CountdownFill", style::kCoin, {0, 0}, {688, 52}, 26);
    // A filled image is cut off by its fill amount, so the countdown can shorten the bar without
    // squeezing its shape.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    Text* countdown = UiLabel(w, track->transform(), "Seconds", "5", 46, {0, 2}, {200, 64});

    ButtonParts revive = UiButton(w, c, "ReviveButton", ButtonSkin::Purple, {0, -155}, {660, 190});
    Transform* r = revive.root->transform();
    // Shares its spot at {-215, 10} with the owned-revive group below, so just one of the two
    // should show at a time. Both are left active here and handed to the offer separately.
    Image* video = UiIcon(w, r, "RVIcon", "video", {-215, 10}, 110);
    GameObject* ownedObject = UiRect(w, r, "Owned", {-215, 10}, {160, 160});
    UiIcon(w, ownedObject->transform(), "Icon", "restart", {0, 0}, 110);
    Text* ownedText = UiLabel(w, ownedObject->transform(), "Count", "x1", 48, {52, -52}, {120, 64});
    ownedText->color = style::kCoin;
    UiLabel(w, r, "Label", "REVIVE", 72, {60, 10}, {400, 100})->gameObject()->AddComponent<LocalizedText_TMP>("Revive");
    // While no video is ready the button shows it is waiting.
    Image* loading = UiPlainImage(w, r, "RVLoading", Color(0.10f, 0.08f, 0.16f, 0.55f), {0, 6}, {640, 170}, 40);
    // The overlay covers nearly the whole button, so without this it would take the presses meant
    // for the button under it.
    loading->raycastTarget = false;
    UiIcon(w, loading->transform(), "Hourglass", "hourglass", {-215, 4}, 96);
    UiLabel(w, loading->transform(), "Label", "LOADING...", 54, {60, 4}, {420, 90})
        ->gameObject()->AddComponent<LocalizedText_TMP>("Loading");
    loading->gameObject()->SetActive(false);
    OnClick(revive, h, &ReviveOffer::ReviveClicked);

    ButtonParts gems = UiButton(w, c, "ReviveGemsButton", ButtonSkin::Blue, {0, -360}, {660, 160});
    // Left empty because the price is not known here; the offer gets the label as reviveGemsText.
    Text* price = UiLabel(w, gems.root->transform(), "Price", "", 60, {-170, 8}, {260, 90});
    UiLabel(w, gems.root->transform(), "Label", "REVIVE", 60, {100, 8}, {360, 90})
        ->gameObject()->AddComponent<LocalizedText_TMP>("Revive");
    OnClick(gems, h, &ReviveOffer::ReviveGemsClicked);

    ButtonParts no = UiButton(w, c, "NoThanksButton", ButtonSkin::Grey, {0, -500}, {400, 100});
    UiLabel(w, no.root->transform(), "Label", "NO THANKS", 46, {0, 6}, {360, 70})
        ->gameObject()->AddComponent<LocalizedText_TMP>("NoThanks");
    OnClick(no, h, &ReviveOffer::ReviveNoThanksClicked);

    // The last child of the panel, so when switched on it lies over the card and takes presses
    // before the buttons do.
    GameObject* blocker = UiRect(w, panel->transform(), "TouchBlocker", {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    // Fully transparent: the image is there to catch presses, not to be seen.
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->SetActive(false);

    // These are plain pointers into the panel's tree and own nothing. gemWallet and
    // firstStarPercent are not set by this function.
    offer->revivePanel = group;
    offer->revivePopup = c;
    offer->reviveBlocker = blocker;
    offer->reviveButton = revive.root;
    offer->reviveButtonGems = gems.root;
    offer->reviveGemsText = price;
    offer->reviveFillBar = fill;
    offer->reviveValueText = value;
    offer->revivesOwnedText = ownedText;
    offer->revivesOwnedObject = ownedObject;
    offer->revivesRVObject = video->gameObject();
    offer->revivesRVLoading = loading->gameObject();
    offer->noThanksButton = no.root;
    offer->countdownText = countdown;
    // Only the panel is switched off. The offer's own object stays active, which its routines
    // need.
    panel->SetActive(false);
    return offer;
}

}  // namespace sh::game
