/*
 * Builds a star widget and animates it. BuildStarWidget creates the grey star, the gold star and
 * the sparkles and wires them into the StarData, whose activation type then decides which
 * animation ActivateStar plays. Both animations lead to BurstSparkles, one at once and the other
 * through a delayed callback. Start values are set again before new tweens begin, so an animation
 * can be replayed.
 */
#include "game/stars/StarData.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

using namespace sh::motion;

namespace {

constexpr int kSparkles = 10;
constexpr Color kGrey{0.36f, 0.34f, 0.46f, 1};

// Each sparkle leaves the star's centre on its own ray, shrinks and fades out.
void BurstSparkles(GameObject* vfx, float reach) {
    if (!vfx) return;
    vfx->SetActive(true);
    Transform* t = vfx->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* rt = t->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        auto* img = t->GetChild(i)->gameObject()->GetComponent<Image>();
        if (!rt || !img) continue;
        DOKill(rt);
        DOKill(img);
        // Rays are spread evenly with a fixed turn of 0.3 rad: with ten children they lie 36
        // degrees apart, the first at about 17.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(t->childCount()) + 0.3f;
        // Odd sparkles travel 70% as far: at a reach of 100, even ones go 100 and odd ones 70.
        const float far = reach * (i % 2 == 0 ? 1.0f : 0.7f);
        rt->anchoredPosition = {};
        rt->transform()->SetLocalScale(Vec3::One());
        img->color.a = 1;
        DOAnchorPos(rt, {std::cos(angle) * far, std::sin(angle) * far}, 0.45f).SetEase(Ease::OutQuad);
        DOScale(rt->transform(), 0.2f, 0.45f).SetEase(Ease::InQuad);
        DOFade(img, 0, 0.45f).SetEase(Ease::InQuad);
    }
}

}  // namespace

void StarData::PlaceStar(float parentWidth, float percent) {
    if (!_starRect) return;
    // At a width of 500, 60 percent lands at x = 300.
    _starRect->anchoredPosition.x = parentWidth * percent / 100.0f;
}

void StarData::ActivateStar() {
    if (_activationType == 0) {
        if (_starSprite_Inactive) _starSprite_Inactive->SetActive(false);
        if (_starSprite_Active) _starSprite_Active->SetActive(true);
        if (_starRect) {
            Transform* t = _starRect->transform();
            DOKill(t);
            // The bounce starts from full size, since a killed one may have left the star part-way
            // up. Two yoyo loops are one trip to 1.2 and one back, 0.2 s in all.
            t->SetLocalScale(Vec3::One());
            DOScale(t, 1.2f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
        }
        EnableVFX();
    } else if (_activationType == 1) {
        // Only the gold star is switched here; the grey one stays as it was.
        if (!_starSprite_Active) return;
        _starSprite_Active->SetActive(true);
        Transform* t = _starSprite_Active->transform();
        DOKill(t);
        t->SetLocalScale(Vec3::One() * 2.0f);
        DOScale(t, 1.0f, 0.3f).SetEase(Ease::InQuad);
        if (auto* img = _starSprite_Active->GetComponent<Image>()) {
            DOKill(img);
            img->color.a = 0;
            DOFade(img, 1, 0.15f).SetEase(Ease::Linear);
        }
        // The sparkles burst as the star lands.
        GameObject* vfx = _activationVFX;
        const float reach = _starRect ? _starRect->sizeDelta.x * 0.95f : 120.0f;
        // The burst fires at 0.28 s, just before the 0.3 s drop ends. The sequence takes the gold
        // star's transform as its target, the same one DOKill is given above.
        Tweens::Main().NewSequence().AppendInterval(0.28f).AppendCallback([vfx, reach] { BurstSparkles(vfx, reach); })
            .SetTarget(_starSprite_Active->transform());
    }
}

void StarData::ToggleStarState(bool state) {
    if (_starSprite_Active) _starSprite_Active->SetActive(state);
    if (_starSprite_Inactive) _starSprite_Inactive->SetActive(!state);
}

void StarData::EnableVFX() {
    BurstSparkles(_activationVFX, _starRect ? _starRect->sizeDelta.x * 0.95f : 60.0f);
}

Transform* StarData::GetActiveStar() const {
    return _starSprite_Active ? _starSprite_Active->transform() : nullptr;
}

bool StarData::IsActive() const {
    return _starSprite_Active && _starSprite_Active->activeSelf();
}

StarData* BuildStarWidget(World& world, Transform* parent, const char* name, Vec2 pos, float size,
                          int activationType, bool leftAnchored) {
    const Vec2 anchor = leftAnchored ? Vec2{0, 0.5f} : Vec2{0.5f, 0.5f};
    GameObject* root = UiRect(world, parent, name, pos, {size, size}, anchor);
    auto* star = root->AddComponent<StarData>();
    star->_starRect = root->GetComponent<RectTransform>();
    star->_activationType = activationType;
    GameObject* vfx = UiRect(world, root->transform(), "Sparkles", {0, 0}, {size, size});
    // Even sparkles are stars and odd ones smaller pluses: for size 100, 22 and 15 across. Every
    // third, counting from the first, is white.
    for (int i = 0; i < kSparkles; ++i) {
        const float s = size * (i % 2 == 0 ? 0.22f : 0.15f);
        Image* dot = UiIcon(world, vfx->transform(), "Sparkle", i % 2 == 0 ? "star" : "plus", {0, 0}, s);
        dot->raycastTarget = false;
        dot->color = i % 3 == 0 ? Color(1, 1, 1, 1) : style::kCoin;
    }
    vfx->SetActive(false);
    Image* grey = UiIcon(world, root->transform(), "Inactive", "star", {0, 0}, size);
    grey->color = kGrey;
    grey->raycastTarget = false;
    Image* gold = UiIcon(world, root->transform(), "Active", "star", {0, 0}, size);
    gold->raycastTarget = false;
    gold->gameObject()->SetActive(false);
    star->_starSprite_Inactive = grey->gameObject();
    star->_starSprite_Active = gold->gameObject();
    star->_activationVFX = vfx;
    return star;
}

}  // namespace sh::game
