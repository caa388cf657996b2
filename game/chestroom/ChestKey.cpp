/*
 * Shows one collectable key's icon and its collecting burst, both animated by scale and both
 * optional.
 */
#include "game/chestroom/ChestKey.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void ChestKey::EnableActiveKey(bool value, bool scale) {
    if (!_activeKeyIcon) return;
    GameObject* key = _activeKeyIcon->gameObject();
    // An interrupted pop would leave the icon enlarged, so the tween is stopped before the scale
    // is reset.
    motion::DOKill(_activeKeyIcon);
    _activeKeyIcon->SetLocalScale(Vec3::One());
    key->SetActive(value);
    // Two yoyo loops grow the icon to 1.1 and bring it back to 1 in 0.28 s.
    if (value && scale)
        motion::DOScale(_activeKeyIcon, 1.1f, 0.14f).SetEase(Ease::OutSine).SetLoops(2, LoopType::Yoyo);
}

void ChestKey::PlayCollectedParticle() {
    if (!_collectParticle) return;
    // The sparkles: a quick pop of the burst, which then fades out of sight.
    _collectParticle->SetActive(true);
    Transform* t = _collectParticle->transform();
    // Otherwise an earlier burst's completion could hide this one midway.
    motion::DOKill(t);
    t->SetLocalScale(Vec3::Zero());
    motion::DOScale(t, 1.4f, 0.35f).SetEase(Ease::OutBack).OnComplete([h = _collectParticle->handle()] {
        if (GameObject* o = h.Get()) o->SetActive(false);
    });
}

bool ChestKey::KeyShown() const { return _activeKeyIcon && _activeKeyIcon->gameObject()->activeSelf(); }

}  // namespace sh::game
