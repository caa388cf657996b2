/*
 * Plays short tween animations on shop cards. Shake and pop first kill the tweens running on the
 * card, so a quick second tap restarts the motion instead of stacking on it. The confetti burst
 * creates throwaway pieces as children of its own object, gives them their tweens and schedules
 * their destruction, so it needs no per-frame update.
 */
#include "game/skins/CardEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

using namespace sh::motion;

void ShakeCard(Transform* card) {
    if (!card) return;
    DOKill(card);
    feedback::Wiggle(card);
}

void PopCard(Transform* card) {
    if (!card) return;
    DOKill(card);
    // A pop killed halfway leaves the card at some in-between scale, so the new one starts again
    // from 1.
    card->SetLocalScale(Vec3::One());
    Sequence s = Tweens::Main().NewSequence();
    s.Append(DOScale(card, 1.15f, 0.06f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .Append(DOScale(card, 0.9f, 0.06f).SetEase(Ease::Linear))
        .Append(DOScale(card, 1.1f, 0.06f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .Append(DOScale(card, 1.0f, 0.06f).SetEase(Ease::Linear));
    // Ties the whole sequence to the card, so that DOKill(card) can find it.
    s.SetTarget(card);
}

namespace {
constexpr Color kConfettiColors[] = {Color::Hex(0xFF4F6D), Color::Hex(0xFFC93C), Color::Hex(0x3CC3FF),
                                     Color::Hex(0x7BE36B), Color::Hex(0xB77BFF), Color::Hex(0xFF8A3C)};
}

void UiConfetti::Burst(Transform* over) {
    auto* self = gameObject()->GetComponent<RectTransform>();
    auto* target = over ? over->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!self) return;
    // Activated before the pieces are made, so the emitter may rest inactive between bursts.
    // Without a target it stays at its last position.
    gameObject()->SetActive(true);
    // Start from the card's centre, in this element's parent space.
    if (target) self->anchoredPosition = AnchoredPositionOver(target, self->transform()->parent());
    Rng& rng = Random::Shared();
    for (int i = 0; i < pieces; ++i) {
        GameObject* piece = world().Create("Piece", transform());
        piece->SetLayer(gameObject()->layer());
        auto* rt = piece->AddComponent<RectTransform>();
        rt->SetSize({rng.Range(20.0f, 34.0f), rng.Range(12.0f, 20.0f)});
        auto* img = piece->AddComponent<Image>();
        img->color = kConfettiColors[i % std::size(kConfettiColors)];
        img->raycastTarget = false;
        const float angle = rng.Range(0.0f, 6.2831853f);
        const float speed = rng.Range(220.0f, 520.0f);
        const Vec2 out{std::cos(angle) * speed, std::sin(angle) * speed + 180.0f};
        rt->anchoredPosition = {0, 0};
        piece->transform()->SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
        DOAnchorPos(rt, out, 0.45f).SetEase(Ease::OutQuad).OnComplete([rt, out, this] {
            // The fall takes what is left after the 0.45 s flight, so `lifetime` must be longer
            // than that: 1.1 leaves 0.65 s.
            DOAnchorPos(rt, out + Vec2{0, -260}, lifetime - 0.45f).SetEase(Ease::InQuad);
        });
        DOLocalRotate(piece->transform(), {0, 0, rng.Range(-720.0f, 720.0f)}, lifetime, RotateMode::Beyond360);
        Sequence fade = Tweens::Main().NewSequence();
        fade.AppendInterval(lifetime * 0.6f).Append(DOFade(img, 0, lifetime * 0.4f));
        fade.SetTarget(img);
        // With a lifetime of 1.1 the fade runs from 0.66 s to 1.1 s and the piece goes at 1.15 s,
        // once it is invisible.
        world().Destroy(piece, lifetime + 0.05f);
    }
}

int UiConfetti::ActivePieces() const {
    return static_cast<int>(transform()->children().size());
}

}  // namespace sh::game
