#pragma once
// Tween components: a behaviour on an object animates one of its properties (colour or
// opacity, position, rotation, scale) along a list of timed segments, each shaped by a curve
// from normalised time to progress. They are set up where the object is built and start by
// themselves when the object is enabled or started (`playType`); code may also play, reverse,
// pause and stop them. They sit beside the tween manager, which code drives directly.
//
// A frame's advance (in LateUpdate, after the frame's other updates): the segment's time
// grows by the frame's game time (real time when `unscaled`), the segment is applied at its
// curve's progress (1 - progress when reversed), and a finished segment fires its own event
// and hands over to the next one. Past the end of the list PingPong plays back the other way,
// Looping starts over, None stops and runs the end callback given to `Play`; replaying and
// resetting clear that callback first, so it runs only when a play that does not loop ends.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/visual/Gradient.h"

namespace sh {
class CanvasGroup;
class Image;
class MeshRenderer;
class RectTransform;
class SpriteRenderer;
class Text;
class TextMesh;
}  // namespace sh

namespace sh::game {

enum class TweenPlayTypes { None = 0, PlayOnEnable = 1, PlayOnStart = 2 };
enum class TweenLoopTypes { None = 0, Looping = 1, PingPong = 2 };
enum class VisualComponentTypes { None = 0, Image = 1, Text = 2, TextMesh = 3, Sprite = 4, Mesh = 5, CanvasGroup = 6 };

// One segment: how long it lasts, the curve from normalised time 0..1 to progress (linear by
// default), and what to do when it ends.
struct TweenData {
    float duration = 1;
    Curve curve = Curve::Between(0, 1);
    std::function<void()> onTweenEndAction;

    // The curve at `t / duration`; a segment of no length is at its end at once.
    float GetProgress(float t) const;
};

struct ColorTweenData : TweenData {
    Color origin = Color::White();
    Color target = Color::White();
    ColorTweenData() = default;
    ColorTweenData(float d, Color from, Color to) : origin(from), target(to) { duration = d; }
};

// A position, rotation (Euler degrees) or scale segment.
struct TransformTweenData : TweenData {
    Vec3 origin{0, 0, 0};
    Vec3 target{0, 0, 0};
    TransformTweenData() = default;
    TransformTweenData(float d, Vec3 from, Vec3 to) : origin(from), target(to) { duration = d; }
};

// Segment kinds no component animates yet: a number, and a light's intensity and colour.
struct FloatTweenData : TweenData {
    float origin = 0;
    float target = 0;
    FloatTweenData() = default;
    FloatTweenData(float d, float from, float to) : origin(from), target(to) { duration = d; }
};

struct LightTweenData : TweenData {
    float originIntensity = 0, targetIntensity = 0;
    Color originColor = Color::White(), targetColor = Color::White();
    LightTweenData() = default;
    LightTweenData(float d, float fromIntensity, float toIntensity, Color fromColor, Color toColor)
        : originIntensity(fromIntensity), targetIntensity(toIntensity), originColor(fromColor), targetColor(toColor) {
        duration = d;
    }
};

template <typename T>
class Tweener : public Behaviour {
public:
    std::string description;
    TweenPlayTypes playType = TweenPlayTypes::None;
    bool unscaled = false;
    TweenLoopTypes loopType = TweenLoopTypes::None;
    bool reversed = false;
    std::vector<T> tweenDatas;
    int tweenDataIndex = 0;
    float tweenTime = 0;
    bool IsPlaying = false;
    bool isPingPongingBack = false;
    std::function<void()> onTweenEndAction;

    // Plays from the start (from the last segment when reversed); `duration` other than -1
    // shares that many seconds out evenly over the segments.
    void Play(std::function<void()> onEnd, bool playReversed, TweenLoopTypes loop, float duration = -1);
    void Play() { Play(nullptr, false, loopType, -1); }
    void PlayReversed() { Play(nullptr, true, loopType, -1); }
    void Pause() { IsPlaying = false; }
    void Stop();
    // Back to the first segment's start; `resetInterpolation` also applies it at progress 0.
    void ResetTween(bool resetInterpolation);
    // The last segment at progress 1, and no more playing.
    void InterpolateToTarget();
    void SetDuration(float duration);
    // The segment in play, or none when the list is empty.
    T* CurrentTween();

    // Applies a segment at a progress (clamped to 0..1 by every kind).
    virtual void InterpolateTween(const T& segment, float progress) = 0;

    // One frame's advance by `dt` seconds (LateUpdate passes the frame's time).
    void Advance(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    T& FirstSegment();
};

// Colour or opacity of the first of a canvas group, an image, a text, a sprite renderer or a
// mesh renderer found on the object or its children.
class ColorTweener : public Tweener<ColorTweenData> {
public:
    CanvasGroup* canvasGroup = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    TextMesh* textMesh = nullptr;
    SpriteRenderer* sprite = nullptr;
    MeshRenderer* mesh = nullptr;
    VisualComponentTypes m_VisualType = VisualComponentTypes::None;
    Color lerpColor = Color::White();

    void SetColors(Color origin, Color target);
    void SetCurve(Curve curve);
    // What is coloured, looked up on first use.
    VisualComponentTypes VisualType();
    void InterpolateTween(const ColorTweenData& segment, float progress) override;

private:
    bool lookedUp_ = false;
    bool warned_ = false;
};

// A 3-vector of the object's transform (a rect transform's anchored position where there is one).
class TransformTweener : public Tweener<TransformTweenData> {
public:
    RectTransform* m_RectTransform = nullptr;
    Transform* m_Transform = nullptr;
    Vec3 lerpValue{0, 0, 0};

    void InterpolateTween(const TransformTweenData& segment, float progress) override;

protected:
    virtual void Apply(Vec3 value) = 0;
    void LookUp();

private:
    bool lookedUp_ = false;
};

class PositionTweener : public TransformTweener {
public:
    bool inWorldSpace = false;
    void SetPositions(Vec3 origin, Vec3 target);

protected:
    void Apply(Vec3 value) override;
};

class RotationTweener : public TransformTweener {
public:
    void SetRotations(Vec3 origin, Vec3 target);

protected:
    void Apply(Vec3 value) override;
};

class ScaleTweener : public TransformTweener {
protected:
    void Apply(Vec3 value) override;
};

extern template class Tweener<ColorTweenData>;
extern template class Tweener<TransformTweenData>;

}  // namespace sh::game
