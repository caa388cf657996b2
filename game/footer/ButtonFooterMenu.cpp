/*
 * Animates a footer button between its resting, selected and locked looks and slides it in when
 * the menu appears. RecordPositions captures the layout once, and the moves run between those
 * stored places. Selected raises the icon and starts CaptionReveal, which shows the name a little
 * later; Unselected undoes both.
 */
#include "game/footer/ButtonFooterMenu.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sh::game {

using namespace sh::motion;

namespace {
// Interface elements are placed by their anchored position.
RectTransform* Rect(Transform* t) {
    return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
}
Vec3 PlaceOf(Transform* t) {
    RectTransform* r = Rect(t);
    return r ? Vec3{r->anchoredPosition.x, r->anchoredPosition.y, 0} : Vec3{};
}
void MoveTo(Transform* t, Vec3 to, float duration, Ease ease, float delay = 0) {
    RectTransform* r = Rect(t);
    if (!r) return;
    // A move still under way would keep writing the position as well, so it is replaced by the new
    // one.
    DOKill(r);
    DOAnchorPos(r, {to.x, to.y}, duration).SetEase(ease).SetDelay(delay);
}
}  // namespace

void ButtonFooterMenu::RecordPositions() {
    // Later on, animations may have moved the elements, so the first reading is the one kept.
    // Selected, Unselected and Appear also call this, in case they run before Start.
    if (positionsRecorded_) return;
    positionsRecorded_ = true;
    if (iconTransform) unselectedIconPos = PlaceOf(iconTransform);
    if (selectedIconPosTransform) selectedIconPos = PlaceOf(selectedIconPosTransform);
    initialPos = PlaceOf(transform());
    appearStartingPos = initialPos + Vec3{0, introStartingPosOffset, 0};
}

void ButtonFooterMenu::Start() {
    RecordPositions();
}

void ButtonFooterMenu::Selected() {
    if (isSelected) return;
    RecordPositions();
    if (revealing_) StopCoroutine(reveal_);
    if (buttonImage && selectedSprite) buttonImage->sprite = selectedSprite;
    MoveTo(iconTransform, selectedIconPos, iconTimeToMove, Ease::OutBack);
    revealing_ = true;
    reveal_ = StartCoroutine(CaptionReveal());
    isSelected = true;
}

// Has no early return, unlike Selected, so it can also force a button that is not selected into
// its resting look.
void ButtonFooterMenu::Unselected() {
    RecordPositions();
    // A reveal still in its 0.1 s wait would otherwise switch the caption on after the button was
    // deselected.
    if (revealing_) StopCoroutine(reveal_);
    revealing_ = false;
    if (buttonImage && unselectedSprite) buttonImage->sprite = unselectedSprite;
    MoveTo(iconTransform, unselectedIconPos, iconTimeToMove, Ease::OutBack);
    if (nameGo) {
        DOKill(nameGo->transform());
        nameGo->SetActive(false);
    }
    isSelected = false;
}

Routine ButtonFooterMenu::CaptionReveal() {
    co_await WaitForSeconds(0.1);
    if (nameGo) {
        nameGo->SetActive(true);
        // Scaled to zero as soon as it is switched on, so the caption grows from nothing instead
        // of flashing at full size.
        nameGo->transform()->SetLocalScale(Vec3::Zero());
        DOScale(nameGo->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    }
    revealing_ = false;
}

void ButtonFooterMenu::SetLockedOrNot(bool locked) {
    // Without all three parts nothing changes, and isLocked keeps its old value too.
    if (!iconTransform || !iconLockedGo || !button) return;
    iconTransform->gameObject()->SetActive(!locked);
    iconLockedGo->SetActive(locked);
    isLocked = locked;
    if (buttonImage) buttonImage->color = locked ? grayOverlayColorLocked : Color(1, 1, 1, 1);
}

void ButtonFooterMenu::ClickedOnLockedButton() {
    if (!iconLockedGo) return;
    Transform* t = iconLockedGo->transform();
    DOKill(t);
    // A shake cut short leaves the icon tilted, and the next punch would swing around that tilt.
    t->SetLocalRotation(Quat::Identity());
    DOPunchRotation(t, shakeStrength, shakeDuration, shakeVibrato, 1);
}

void ButtonFooterMenu::Appear(float delay) {
    RecordPositions();
    // The jump to the starting place happens at once, so the button waits there during `delay`
    // before it slides in. With a resting y of 40 and an offset of -100 it starts at -60.
    if (RectTransform* r = Rect(transform())) r->anchoredPosition = {appearStartingPos.x, appearStartingPos.y};
    MoveTo(transform(), initialPos, introMovingDuration, Ease::Linear, delay);
}

}  // namespace sh::game
