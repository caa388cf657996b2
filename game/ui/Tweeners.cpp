/*
 * Plays colour, opacity, position, rotation and scale animations as a list of timed segments. Play
 * or a play type arms the tweener, LateUpdate feeds the frame's time to Advance, and Advance
 * passes a segment and its progress to the kind's InterpolateTween, which mixes origin and target
 * and writes the result to the component looked up on first use. The index, the segment time and
 * IsPlaying carry playback between frames; an index outside the list tells Advance that a run is
 * over.
 */
#include "game/ui/Tweeners.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextMesh.h"

namespace sh::game {

// A duration of zero or less reads the curve at its end, which also avoids dividing by zero. The
// last frame may pass 1: 0.6 s into a 0.5 s segment asks the curve for 1.2.
float TweenData::GetProgress(float t) const {
    return curve.Evaluate(duration > 0 ? t / duration : 1.0f);
}

template <typename T>
void Tweener<T>::Play(std::function<void()> onEnd, bool playReversed, TweenLoopTypes loop, float duration) {
    // Clears the old callback, so the new one has to be stored after it. Nothing is applied to the
    // object until the next Advance.
    ResetTween(false);
    IsPlaying = true;
    reversed = playReversed;
    loopType = loop;
    if (reversed && !tweenDatas.empty()) tweenDataIndex = static_cast<int>(tweenDatas.size()) - 1;
    onTweenEndAction = std::move(onEnd);
    // Overwrites the stored durations for later plays too: 3 s over two segments leaves each at
    // 1.5 s.
    if (duration != -1 && !tweenDatas.empty())
        for (T& segment : tweenDatas) segment.duration = duration / static_cast<float>(tweenDatas.size());
}

template <typename T>
void Tweener<T>::Stop() {
    ResetTween(true);
    IsPlaying = false;
    onTweenEndAction = nullptr;
    reversed = false;
}

// Goes to index 0 for a reversed tweener as well, so Play and the reversed loop set the last index
// afterwards. IsPlaying is left as it was.
template <typename T>
void Tweener<T>::ResetTween(bool resetInterpolation) {
    onTweenEndAction = nullptr;
    tweenDataIndex = 0;
    tweenTime = 0;
    if (resetInterpolation)
        if (T* segment = CurrentTween()) InterpolateTween(*segment, 0);
}

// Jumps to the end of the last segment whatever the direction, and leaves index, time and
// callbacks untouched, so no end event fires.
template <typename T>
void Tweener<T>::InterpolateToTarget() {
    if (!tweenDatas.empty()) InterpolateTween(tweenDatas.back(), 1);
    IsPlaying = false;
}

template <typename T>
void Tweener<T>::SetDuration(float duration) {
    FirstSegment().duration = duration;
}

template <typename T>
T* Tweener<T>::CurrentTween() {
    if (tweenDataIndex < 0 || tweenDataIndex >= static_cast<int>(tweenDatas.size())) return nullptr;
    return &tweenDatas[static_cast<size_t>(tweenDataIndex)];
}

// Adds a default segment to an empty list, so the setters work on a fresh component. The reference
// lasts only until the list grows.
template <typename T>
T& Tweener<T>::FirstSegment() {
    if (tweenDatas.empty()) tweenDatas.emplace_back();
    return tweenDatas.front();
}

template <typename T>
void Tweener<T>::Advance(float dt) {
    if (!IsPlaying) return;
    T* segment = CurrentTween();
    if (!segment) {
        IsPlaying = false;
        return;
    }
    tweenTime += dt;
    const float p = segment->GetProgress(tweenTime);
    InterpolateTween(*segment, reversed ? 1 - p : p);
    if (tweenTime < segment->duration) return;

    // The segment's own event may stop, replay or reshape this tweener: go on only while it
    // still plays the same list.
    if (segment->onTweenEndAction) {
        // A copy, since the event may change the list and destroy the function while it is still
        // running.
        const std::function<void()> ended = segment->onTweenEndAction;
        ended();
        if (!IsPlaying) return;
    }
    tweenDataIndex += reversed ? -1 : 1;
    // Time beyond the duration is dropped: a 1 s segment that ends at 1.02 s starts the next one
    // at 0, and one call finishes at most one segment.
    tweenTime = 0;
    if (CurrentTween()) return;

    switch (loopType) {
        case TweenLoopTypes::PingPong:
            // With two segments the index runs 0, 1, 2; 2 is outside, so Play restarts at 1 going
            // backwards, until -1 turns it round again.
            isPingPongingBack = !isPingPongingBack;
            Play(nullptr, isPingPongingBack, loopType, -1);
            break;
        case TweenLoopTypes::Looping:
            ResetTween(true);
            // A reversed loop starts over from its last segment, as its first play did.
            if (reversed && !tweenDatas.empty()) tweenDataIndex = static_cast<int>(tweenDatas.size()) - 1;
            break;
        case TweenLoopTypes::None:
            IsPlaying = false;
            break;
    }
    if (onTweenEndAction) {
        // Moved out and cleared before the call, so a callback that calls Play keeps the new
        // callback it sets.
        const std::function<void()> ended = std::move(onTweenEndAction);
        onTweenEndAction = nullptr;
        ended();
    }
}

template <typename T>
void Tweener<T>::Start() {
    if (playType != TweenPlayTypes::PlayOnStart) return;
    ResetTween(true);
    Play(nullptr, reversed, loopType, -1);
}

template <typename T>
void Tweener<T>::OnEnable() {
    if (playType != TweenPlayTypes::PlayOnEnable) return;
    ResetTween(true);
    Play(nullptr, reversed, loopType, -1);
}

template <typename T>
void Tweener<T>::OnDisable() {
    Stop();
}

template <typename T>
void Tweener<T>::LateUpdate() {
    Advance(unscaled ? time().unscaledDeltaTime : time().deltaTime);
}

// The template bodies live here and the header declares these instances extern, so a tweener for
// another segment type needs a line in both places.
template class Tweener<ColorTweenData>;
template class Tweener<TransformTweenData>;

// Colour.

void ColorTweener::SetColors(Color origin, Color target) {
    ColorTweenData& first = FirstSegment();
    first.origin = origin;
    first.target = target;
}

void ColorTweener::SetCurve(Curve curve) {
    FirstSegment().curve = std::move(curve);
}

// The result is kept even when nothing was found, so a component added later is not noticed. A
// canvas group in a child wins over an image on the object itself.
VisualComponentTypes ColorTweener::VisualType() {
    if (lookedUp_) return m_VisualType;
    lookedUp_ = true;
    GameObject* go = gameObject();
    if ((canvasGroup = go->GetComponentInChildren<CanvasGroup>(true))) {
        m_VisualType = VisualComponentTypes::CanvasGroup;
    } else if ((image = go->GetComponentInChildren<Image>(true))) {
        m_VisualType = VisualComponentTypes::Image;
    } else if ((text = go->GetComponentInChildren<Text>(true))) {
        m_VisualType = VisualComponentTypes::Text;
    } else if ((textMesh = go->GetComponentInChildren<TextMesh>(true))) {
        m_VisualType = VisualComponentTypes::TextMesh;
    } else if ((sprite = go->GetComponentInChildren<SpriteRenderer>(true))) {
        m_VisualType = VisualComponentTypes::Sprite;
    } else if ((mesh = go->GetComponentInChildren<MeshRenderer>(true))) {
        m_VisualType = VisualComponentTypes::Mesh;
    }
    return m_VisualType;
}

// The clamp cuts off curves that overshoot: a progress of 1.2 gives the target itself.
void ColorTweener::InterpolateTween(const ColorTweenData& segment, float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    lerpColor = Lerp(segment.origin, segment.target, p);
    switch (VisualType()) {
        case VisualComponentTypes::Image:
            image->color = lerpColor;
            break;
        case VisualComponentTypes::Text:
            text->color = lerpColor;
            break;
        case VisualComponentTypes::TextMesh:
            textMesh->color = lerpColor;
            break;
        case VisualComponentTypes::Sprite:
            sprite->color = lerpColor;
            break;
        case VisualComponentTypes::Mesh:
            // The renderer's own copy of its material: its base colour ("_BaseColor").
            if (Material* m = mesh->material()) m->color = lerpColor;
            break;
        case VisualComponentTypes::CanvasGroup:
            canvasGroup->alpha = lerpColor.a;
            break;
        case VisualComponentTypes::None:
            // Once per tweener: a frame-by-frame repeat would drown the log.
            if (!warned_) Log::Error("Trying to tween color of an uncolored object.");
            warned_ = true;
            break;
    }
}

// Transform kinds.

void TransformTweener::LookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    m_Transform = transform();
    m_RectTransform = gameObject()->GetComponentInChildren<RectTransform>(true);
}

void TransformTweener::InterpolateTween(const TransformTweenData& segment, float progress) {
    LookUp();
    const float p = std::clamp(progress, 0.0f, 1.0f);
    lerpValue = segment.origin + (segment.target - segment.origin) * p;
    Apply(lerpValue);
}

void PositionTweener::SetPositions(Vec3 origin, Vec3 target) {
    TransformTweenData& first = FirstSegment();
    first.origin = origin;
    first.target = target;
}

void PositionTweener::Apply(Vec3 value) {
    if (m_RectTransform)
        m_RectTransform->anchoredPosition = {value.x, value.y};
    else if (inWorldSpace)
        m_Transform->SetPosition(value);
    else
        m_Transform->SetLocalPosition(value);
}

void RotationTweener::SetRotations(Vec3 origin, Vec3 target) {
    TransformTweenData& first = FirstSegment();
    first.origin = origin;
    first.target = target;
}

// The rect transform may sit on a child, so its own transform is turned. Angles are mixed per
// axis: 350 to 10 passes 180 halfway, not 0.
void RotationTweener::Apply(Vec3 value) {
    (m_RectTransform ? m_RectTransform->transform() : m_Transform)->SetLocalEulerAngles(value);
}

void ScaleTweener::Apply(Vec3 value) {
    (m_RectTransform ? m_RectTransform->transform() : m_Transform)->SetLocalScale(value);
}

}  // namespace sh::game
