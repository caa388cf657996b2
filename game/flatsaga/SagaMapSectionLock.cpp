/*
 * Shows a star count that lags behind the real total while stars fly in, and opens the next
 * section once that count suffices. Activate starts from the handler's total, ResetStars takes the
 * new stars off, and each collected star ends in UpdateStars, which adds one back. CheckForUnlock
 * compares the displayed count, not the total, so it has to run after the stars have landed.
 */
#include "game/flatsaga/SagaMapSectionLock.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/flatsaga/SagaMapPathSection.h"
#include "game/flatsaga/UiGradient.h"

namespace sh::game {

using namespace sh::motion;

namespace {
SagaMapHandler* HandlerOf(const SagaMapPathSection* path) {
    return path ? path->handler : nullptr;
}
}  // namespace

void SagaMapSectionLock::Refresh() {
    if (_starsText) _starsText->SetText(Text_());
}

std::string SagaMapSectionLock::Text_() const {
    return sagamap::LockText(_starCount, data.starsRequiredToUnlockNextSection);
}

// CheckForUnlock hides the container while the lock's own object stays active, so both are tested.
bool SagaMapSectionLock::Shown() const {
    return gameObject()->activeInHierarchy() && _lockContainer && _lockContainer->activeSelf();
}

void SagaMapSectionLock::Activate(const sagamap::SagaMapSectionData& d, SagaMapPathSection* path) {
    data = d;
    _path = path;
    opened_ = false;
    SagaMapHandler* handler = HandlerOf(path);
    _starCount = handler ? handler->TotalStars() : 0;
    gameObject()->SetActive(true);
    if (_lockContainer) _lockContainer->SetActive(true);
    if (_lock) _lock->SetActive(true);
    // Opening the lock fades its alpha to 0, so showing it again has to stop any such fade and
    // restore the alpha.
    if (canvasGroup) {
        DOKill(canvasGroup);
        canvasGroup->alpha = 1;
    }
    Refresh();
}

void SagaMapSectionLock::Deactivate() {
    gameObject()->SetActive(false);
}

void SagaMapSectionLock::ResetStars(int newlyEarnedStars) {
    SagaMapHandler* handler = HandlerOf(_path);
    // With a total of 14 and 2 new stars the lock shows 12, and two arrivals bring it back to 14.
    // The total is found through _path, so Activate has to come first.
    _starCount = (handler ? handler->TotalStars() : 0) - std::max(newlyEarnedStars, 0);
    _tempStarCount = std::max(newlyEarnedStars, 0);
    Refresh();
}

void SagaMapSectionLock::CollectStar(RectTransform* star) {
    if (!star) return;
    if (_starParent && star->transform()->parent() != _starParent) star->transform()->SetParent(_starParent, false);
    StartCoroutine(CollectRoutine(star));
}

Routine SagaMapSectionLock::CollectRoutine(RectTransform* star) {
    co_await NextFrame();
    if (SagaMapHandler* handler = HandlerOf(_path)) handler->ScrolltoLock(this);
    auto* icon = _starSprite ? _starSprite->gameObject()->GetComponent<RectTransform>() : nullptr;
    // The icon's anchored position is used without conversion, so the icon and the flying stars
    // have to share the same space and anchoring.
    const Vec2 target = icon ? icon->anchoredPosition : Vec2{};
    Transform* t = star->transform();
    GameObject* go = star->gameObject();
    SagaMapSectionLock* self = this;
    // Different easing on the two axes bends the flight: halfway in time the star has covered 75%
    // of x but 50% of y. Both take 0.6 s, so the end of the y move stands for both, and the star
    // counts after another 0.1 s of shrinking.
    DOAnchorPosX(star, target.x, 0.6f).SetEase(Ease::OutQuad);
    DOAnchorPosY(star, target.y, 0.6f).SetEase(Ease::Linear).OnComplete([t, go, self] {
        DOScale(t, 0.0f, 0.1f).SetEase(Ease::Linear).OnComplete([go, self] {
            go->SetActive(false);
            self->UpdateStars(1);
        });
    });
}

void SagaMapSectionLock::UpdateStars(int value) {
    _starCount += value;
    if (_tempStarCount > 0) --_tempStarCount;
    Refresh();
    // The map's total counts up with the lock.
    if (SagaMapHandler* handler = HandlerOf(_path); handler && handler->_starsCount)
        handler->_starsCount->SetText(std::to_string(_starCount));
    if (_starSprite) {
        // A pulse cut short would leave the icon enlarged, so the scale goes back to 1 first. The
        // two yoyo loops take it to 1.1 and back in 0.2 s.
        DOKill(_starSprite);
        _starSprite->SetLocalScale(Vec3::One());
        DOScale(_starSprite, 1.1f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    }
}

Routine SagaMapSectionLock::CheckForUnlock() {
    if (_starCount < data.starsRequiredToUnlockNextSection || opened_) co_return;
    // Set before the first wait, so a second call during the fade returns at once. Activate clears
    // it again.
    opened_ = true;
    if (canvasGroup) {
        DOKill(canvasGroup);
        DOFade(canvasGroup, 0.0f, 0.5f).SetEase(Ease::Linear);
    }
    co_await WaitForSeconds(0.5);
    if (_lockContainer) _lockContainer->SetActive(false);
    if (SagaMapHandler* handler = HandlerOf(_path)) handler->UnlockNewSection();
    // The new section fades in before the map moves on.
    co_await WaitForSeconds(0.75);
}

// Transparent at the bottom edge and full colour from half height up; `lastBlend` has no effect on
// the result.
void SagaMapSectionLock::SetGradient(Color next, Color lastBlend) {
    (void)lastBlend;
    if (!_gradient) return;
    Color clear = next;
    clear.a = 0;
    _gradient->SetKeys({{0.0f, clear}, {0.5f, next}, {1.0f, next}});
}

}  // namespace sh::game
