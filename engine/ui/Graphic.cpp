/*
 * Turns pictures and text into screen-space triangles. An image picks one shape from its type,
 * sprite and corner radius, gathers the vertices in one list and submits them in a single draw
 * call. Text takes its glyph quads from the text system's cached layout: Draw asks for one at
 * screen scale, while LinkAt goes through Layout, which works in canvas units. Both kinds build
 * corners in element space, map them through ctx.toScreen and fold ctx.alpha into the vertex
 * colours.
 */
#include "engine/ui/Graphic.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/MeshData.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sh {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

namespace {
// Appends one quad (two triangles) given four element-space corners (bl, br, tr, tl) and
// their uvs.
void PushQuad(std::vector<Vertex2D>& v, const UiDrawContext& ctx, std::array<Vec2, 4> p, std::array<Vec2, 4> uv,
              uint32_t color, uint32_t flags) {
    Vertex2D q[4];
    for (int i = 0; i < 4; ++i) q[i] = Vertex2D{ctx.toScreen.Apply(p[i]), uv[i], color, flags};
    // The two triangles share the bottom-left to top-right diagonal, so the corners must arrive in
    // order around the quad.
    v.insert(v.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

uint32_t Packed(Color c, float alpha) { return PackColor(Color(c.r, c.g, c.b, c.a * alpha)); }

// uv at fraction (fx, fy) of a sprite (fy = 0 bottom).
Vec2 SpriteUv(const Sprite* s, float fx, float fy, bool flipX, bool flipY) {
    if (flipX) fx = 1 - fx;
    if (flipY) fy = 1 - fy;
    if (!s) return {fx, 1 - fy};
    // Texture v runs downwards while fy runs upwards, so fy = 0 reads uvMax.y. Flips are applied
    // to the fractions beforehand, which keeps them inside the sprite's own part of the texture.
    return {Lerp(s->uvMin.x, s->uvMax.x, fx), Lerp(s->uvMax.y, s->uvMin.y, fy)};
}

void RoundedRect(std::vector<Vertex2D>& v, const UiDrawContext& ctx, UiRect r, float radius, uint32_t color,
                 uint32_t flags) {
    // A radius above half a side would make the corner centres cross. A 100 by 40 box asking for
    // 30 gets 20, which turns its short sides into half circles.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    Vec2 c = r.center();
    constexpr int kSeg = 6;
    std::vector<Vec2> ring;
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius}};
    // Corner k sweeps from 90k to 90k + 90 degrees, so the centres above must stay in the order
    // top-right, top-left, bottom-left, bottom-right. The straight sides come from joining the
    // last point of one arc to the first of the next.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSeg; ++i) {
            float a = (90.0f * k + 90.0f * i / kSeg) * kDeg2Rad;
            ring.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    Vec2 sc = ctx.toScreen.Apply(c);
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec2 a = ctx.toScreen.Apply(ring[i]), b = ctx.toScreen.Apply(ring[(i + 1) % ring.size()]);
        v.push_back({sc, {0.5f, 0.5f}, color, flags});
        v.push_back({a, {0.5f, 0.5f}, color, flags});
        v.push_back({b, {0.5f, 0.5f}, color, flags});
    }
}
}  // namespace

void Image::SetNativeSize() {
    if (auto* rt = rectTransform(); rt && sprite) rt->sizeDelta = sprite->size;
}

// The order of the shape tests matters: a sprite-less image with a corner radius is rounded even
// when its type is Sliced, and Sliced without a sprite or borders falls through to the plain quad.
void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UiRect r = rt->rect();
    const Sprite* s = sprite.get();
    if (preserveAspect && s && s->size.x > 0 && s->size.y > 0) {
        float aspect = s->size.x / s->size.y;
        // The rectangle shrinks along its excess side and stays centred: a square sprite in a 200
        // by 100 box gets width 100 and moves right by 50.
        if (r.width / std::max(r.height, 1e-3f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    uint32_t col = Packed(color, ctx.alpha);
    uint32_t flags = grayscale ? Canvas2D::kFlagGrayscale : 0;
    TextureHandle tex = s ? s->Texture() : TextureHandle{};
    std::vector<Vertex2D> v;

    if (!s && cornerRadius > 0 && type != Type::Filled) {
        RoundedRect(v, ctx, r, cornerRadius, col, flags);
    } else if (type == Type::Sliced && s && (s->border.x + s->border.y + s->border.z + s->border.w) > 0) {
        // Nine slices: border sizes in canvas units equal the sprite's pixels.
        float xs[4] = {r.x, r.x + s->border.x, r.x + r.width - s->border.z, r.x + r.width};
        float ys[4] = {r.y, r.y + s->border.y, r.y + r.height - s->border.w, r.y + r.height};
        // The same cuts as fractions of the sprite: borders of 16 on a 64-wide sprite give 0,
        // 0.25, 0.75 and 1. Corners keep their size while the middle row and column stretch. The
        // border's x, y, z and w are left, bottom, right and top.
        float fx[4] = {0, s->border.x / s->size.x, 1 - s->border.z / s->size.x, 1};
        float fy[4] = {0, s->border.y / s->size.y, 1 - s->border.w / s->size.y, 1};
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                PushQuad(v, ctx, {Vec2{xs[ix], ys[iy]}, {xs[ix + 1], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix], ys[iy + 1]}},
                         {SpriteUv(s, fx[ix], fy[iy], flipX, flipY), SpriteUv(s, fx[ix + 1], fy[iy], flipX, flipY),
                          SpriteUv(s, fx[ix + 1], fy[iy + 1], flipX, flipY), SpriteUv(s, fx[ix], fy[iy + 1], flipX, flipY)},
                         col, flags);
    } else if (type == Type::Filled && fillMethod != FillMethod::Radial360) {
        float f = Clamp01(fillAmount);
        // Positions and uvs are cut by the same fractions, so a partial fill crops the picture
        // instead of squeezing it. Filling 0.3 from the right keeps x from 0.7 to 1.
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (fillMethod == FillMethod::Horizontal) {
            // A mirrored interface fills from the other side.
            const bool fromLeft = (fillOrigin == 0) != (rectTransform() && rectTransform()->Mirrored());
            if (fromLeft) x1 = f;
            else x0 = 1 - f;
        } else {
            if (fillOrigin == 0) y1 = f;
            else y0 = 1 - f;
        }
        auto P = [&](float fx, float fy) { return Vec2{r.x + r.width * fx, r.y + r.height * fy}; };
        if (f > 0)
            PushQuad(v, ctx, {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)},
                     {SpriteUv(s, x0, y0, flipX, flipY), SpriteUv(s, x1, y0, flipX, flipY),
                      SpriteUv(s, x1, y1, flipX, flipY), SpriteUv(s, x0, y1, flipX, flipY)},
                     col, flags);
    } else if (type == Type::Filled) {
        // Radial: a fan from the centre, starting at the origin side and sweeping.
        float f = Clamp01(fillAmount);
        if (f > 0) {
            // Angles are counter-clockwise from the right, indexed by fillOrigin: bottom, right,
            // top, left.
            const float startDeg[4] = {-90, 0, 90, 180};
            int origin = std::clamp(fillOrigin, 0, 3);
            bool clockwise = fillClockwise;
            if (rectTransform() && rectTransform()->Mirrored()) {
                // The mirror image: right and left origins swap and the sweep turns the other way.
                if (origin % 2 == 1) origin = 4 - origin;
                clockwise = !clockwise;
            }
            float start = startDeg[origin];
            float dir = clockwise ? -1.0f : 1.0f;
            // A full circle takes 64 steps and a quarter 16; even a sliver gets 2.
            int seg = std::max(2, static_cast<int>(std::ceil(64 * f)));
            Vec2 c = r.center();
            float rad = std::sqrt(r.width * r.width + r.height * r.height);  // beyond the corners, then clipped
            auto clipToRect = [&](Vec2 dirv) {
                // Point where the ray from the centre leaves the rect.
                float tx = std::fabs(dirv.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(dirv.x) : 1e9f;
                float ty = std::fabs(dirv.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(dirv.y) : 1e9f;
                // The nearer edge wins. In a 100 by 60 box a 45 degree ray meets the side at about
                // 70.7 and the top at about 42.4, so it stops at the top. A ray along an axis gets
                // 1e9 for the edges it never meets.
                return c + dirv * std::min({tx, ty, rad});
            };
            auto uvOf = [&](Vec2 p) {
                return SpriteUv(s, (p.x - r.x) / std::max(r.width, 1e-3f), (p.y - r.y) / std::max(r.height, 1e-3f), flipX, flipY);
            };
            for (int i = 0; i < seg; ++i) {
                // Each step starts at the angle where the previous one ended, so the fan has no
                // gaps. With y up, a clockwise sweep runs through falling angles.
                float a0 = (start + dir * 360.0f * f * i / seg) * kDeg2Rad;
                float a1 = (start + dir * 360.0f * f * (i + 1) / seg) * kDeg2Rad;
                Vec2 p0 = clipToRect({std::cos(a0), std::sin(a0)}), p1 = clipToRect({std::cos(a1), std::sin(a1)});
                v.push_back({ctx.toScreen.Apply(c), uvOf(c), col, flags});
                v.push_back({ctx.toScreen.Apply(p0), uvOf(p0), col, flags});
                v.push_back({ctx.toScreen.Apply(p1), uvOf(p1), col, flags});
            }
        }
    } else {
        PushQuad(v, ctx, {Vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
                 {SpriteUv(s, 0, 0, flipX, flipY), SpriteUv(s, 1, 0, flipX, flipY), SpriteUv(s, 1, 1, flipX, flipY),
                  SpriteUv(s, 0, 1, flipX, flipY)},
                 col, flags);
    }
    if (!v.empty()) ctx.out.DrawTriangles(v, tex);
}

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    ++version_;
}

// Every length is multiplied by the same pixelScale, so the box, font, size limits and outline
// keep their proportions. The spacing factor is left unscaled.
TextLayoutParams Text::Params(float pixelScale) const {
    TextLayoutParams p;
    UiRect r = rectTransform() ? rectTransform()->rect() : UiRect{};
    p.width = r.width * pixelScale;
    p.height = r.height * pixelScale;
    p.fontSize = fontSize * pixelScale;
    p.wrap = wrap;
    p.hAlign = alignment;
    if (rectTransform() && rectTransform()->Mirrored() && alignment != HAlign::Center)
        p.hAlign = alignment == HAlign::Left ? HAlign::Right : HAlign::Left;
    p.vAlign = verticalAlignment;
    p.lineSpacing = lineSpacing;
    p.autoSize = autoSize;
    p.minSize = minSize * pixelScale;
    p.maxSize = maxSize * pixelScale;
    // The text's own colour is left out and multiplied in by Draw, so animating it does not alter
    // the layout parameters.
    p.color = Color::White();
    p.outlineWidth = outlineWidth * pixelScale;
    p.outlineColor = outlineColor;
    p.language = language;
    return p;
}

const TextLayoutResult* Text::Layout() {
    TextSystem* ts = UiSystem::GetTextSystem();
    if (!ts || !rectTransform()) return nullptr;
    // Laid out at one canvas unit per pixel; drawing scales the result.
    auto result = ts->LayoutCached(text_, Params(1.0f));
    // Keeps the result alive for the raw pointer returned. The slot is shared by every Text on the
    // thread, so the pointer is only sure to last until the next Layout call, including one made
    // through LinkAt.
    static thread_local std::shared_ptr<const TextLayoutResult> keep;
    keep = result;
    return keep.get();
}

std::string Text::LinkAt(Vec2 canvasPoint) {
    const TextLayoutResult* r = Layout();
    RectTransform* rt = rectTransform();
    if (!r || !rt) return {};
    // The point is taken back through the element's full transform, so links on rotated or scaled
    // text are still found.
    Vec2 local = rt->LocalToCanvas().Inverse().Apply(canvasPoint);
    UiRect box = rt->rect();
    // Layout space: origin at the box's top-left, y down.
    Vec2 p{local.x - box.x, box.y + box.height - local.y};
    return std::string(r->LinkIdAt(p));
}

void Text::Draw(UiDrawContext& ctx) {
    TextSystem* ts = ctx.text;
    RectTransform* rt = rectTransform();
    if (!ts || !rt || text_.empty()) return;
    // Lay out at screen resolution so glyphs are crisp, then map back to element space.
    float scale = std::max(ctx.pixelScale * rt->LocalToCanvas().ScaleY(), 0.01f);
    auto layout = ts->LayoutCached(text_, Params(scale));
    UiRect box = rt->rect();
    auto toLocal = [&](Vec2 p) { return Vec2{box.x + p.x / scale, box.y + box.height - p.y / scale}; };
    std::vector<Vertex2D> glyphs;
    std::vector<std::pair<int, std::array<Vec2, 4>>> sprites;
    auto emit = [&](const TextQuad& q, bool outline) {
        Vec2 tl = toLocal(q.position), br = toLocal(q.position + q.size);
        std::array<Vec2, 4> p = {Vec2{tl.x, br.y}, Vec2{br.x, br.y}, Vec2{br.x, tl.y}, Vec2{tl.x, tl.y}};
        // Inline pictures use their own textures, so they are set aside to be drawn after the
        // glyphs, and they get no outline.
        if (q.sprite >= 0) {
            if (!outline) sprites.emplace_back(q.sprite, p);
            return;
        }
        // The outline uses outlineColor alone: lowering the alpha of `color` fades the letters but
        // not their outline, whereas ctx.alpha fades both.
        Color c = outline ? outlineColor : Color(q.color.r * color.r, q.color.g * color.g, q.color.b * color.b,
                                                 q.color.a * color.a);
        uint32_t col = Packed(c, ctx.alpha);
        PushQuad(glyphs, ctx, p, {Vec2{q.uvMin.x, q.uvMax.y}, Vec2{q.uvMax.x, q.uvMax.y}, Vec2{q.uvMax.x, q.uvMin.y}, q.uvMin},
                 col, 0);
    };
    // Outlines go in first, because triangles later in the list cover earlier ones and the letters
    // must end up on top.
    for (const TextQuad& q : layout->outlineQuads) emit(q, true);
    for (const TextQuad& q : layout->quads) emit(q, false);
    if (!glyphs.empty()) ctx.out.DrawTriangles(glyphs, UiSystem::TextAtlasTexture());
    for (auto& [index, p] : sprites) {
        SpriteRef s = SpriteSheet::Default().Get(index);
        // An index with no sprite leaves its gap in the line, as the layout is already done.
        if (!s) continue;
        std::vector<Vertex2D> v;
        // Inline pictures keep their own colours and take only the alpha of the text.
        PushQuad(v, ctx, p, {SpriteUv(s.get(), 0, 0, false, false), SpriteUv(s.get(), 1, 0, false, false),
                             SpriteUv(s.get(), 1, 1, false, false), SpriteUv(s.get(), 0, 1, false, false)},
                 Packed(Color::White(), ctx.alpha * color.a), 0);
        ctx.out.DrawTriangles(v, s->Texture());
    }
}

}  // namespace sh
