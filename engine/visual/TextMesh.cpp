/*
 * Shows a text as one quad textured with an image painted on the CPU. Draw calls Rebuild, which
 * lays out and paints the text again if Changed finds a difference from built_, the look of the
 * last painting, and raises revision_ for the texture upload. Tint, anchor, facing and character
 * size are applied at draw time, so changing them repaints nothing.
 */
#include "engine/visual/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextSystem.h"
#include "engine/visual/RenderResources.h"

namespace sh {

// image_, built_, hasImage_ and revision_ keep their defaults here, so the copy's first Rebuild
// finds no image and paints one.
TextMesh::TextMesh(const TextMesh& other)
    : Drawable(other),
      color(other.color),
      fontSize(other.fontSize),
      characterSize(other.characterSize),
      outlineWidth(other.outlineWidth),
      outlineColor(other.outlineColor),
      alignment(other.alignment),
      anchor(other.anchor),
      facing(other.facing),
      language(other.language),
      icons(other.icons),
      text_(other.text_) {}

namespace {
// Bad values fall back rather than reach the shaper (and compare equal from frame to frame).
float SafeFontSize(float v) {
    // NaN, infinity and sizes up to 1 become 64, and 900 is cut to 512.
    return std::isfinite(v) && v > 1 ? std::min(v, 512.0f) : 64.0f;
}
float SafeOutline(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 64.0f) : 0.0f;
}
}  // namespace

std::vector<const TextIcon*> TextMesh::IconPointers() const {
    std::vector<const TextIcon*> out;
    out.reserve(icons.size());
    for (const auto& icon : icons) out.push_back(icon.get());
    return out;
}

bool TextMesh::Changed(const TextSystem& text) const {
    // The painted image keeps its pixels when the atlas is later cleared or grown; only what
    // shapes the text makes it stale.
    const Look& b = built_;
    // built_ holds the corrected sizes, so the corrected values are compared: a raw NaN differs
    // even from itself and would force a repaint at each call. Icons are compared by pointer, so
    // new pixels behind the same pointer do not count as a change.
    return !hasImage_ || b.text != text_ || b.fontSize != SafeFontSize(fontSize) ||
           b.outlineWidth != SafeOutline(outlineWidth) || !(b.outlineColor == outlineColor) ||
           b.alignment != alignment || b.language != language || b.systemLanguage != text.Language() ||
           b.icons != IconPointers();
}

bool TextMesh::Rebuild(TextSystem& text) {
    if (!Changed(text)) return false;
    TextLayoutParams params;
    params.fontSize = SafeFontSize(fontSize);
    params.wrap = false;
    params.hAlign = alignment;
    params.outlineWidth = SafeOutline(outlineWidth);
    params.outlineColor = outlineColor;
    params.language = language;
    const TextLayoutResult layout = text.Layout(text_, params);
    // Room on each side for the outline plus two clear pixels; an outline of 4 gives 6.
    const int padding = 2 + int(std::ceil(params.outlineWidth));
    RasterizeText(layout, text.Atlas(), outlineColor, padding, image_, 2048, &icons);
    built_ = {text_,     params.fontSize, params.outlineWidth, outlineColor,
              alignment, language,        text.Language(), IconPointers()};
    hasImage_ = true;
    ++revision_;
    ++rebuilds_;
    return true;
}

void TextMesh::Draw(DrawContext& ctx) {
    if (!ctx.text || text_.empty()) return;
    Rebuild(*ctx.text);
    if (image_.Empty()) return;
    TextureDesc desc;
    desc.width = image_.width;
    desc.height = image_.height;
    const TextureHandle texture =
        ctx.resources.Texture(RenderResources::SlotKey(ownerId(), 0), desc, image_.rgba.data(), revision_);
    const MeshHandle quad = ctx.resources.UnitQuad();
    if (!texture.Valid() || !quad.Valid()) return;
    const Vec2 size = worldSize();
    // The anchor works like a sprite's pivot: (0.5, 0.5) leaves no offset and centres the quad on
    // the Transform.
    const Vec3 offset{(0.5f - anchor.x) * size.x, (anchor.y - 0.5f) * size.y, 0};
    const Mat4 local = Mat4::TRS(offset, Quat(), {size.x, size.y, 1});
    const Transform* t = transform();
    Mat4 model;
    if (facing == SpriteFacing::Flat) {
        model = t->localToWorldMatrix() * local;
    } else {
        const Vec3 s = t->lossyScale();
        model = Mat4::TRS(t->position(), ctx.view.rotation, {s.x, s.y, 1}) * local;
    }
    ctx.renderer.Submit(quad, ctx.resources.SpriteMaterial(texture), model, color,
                        uint32_t(gameObject()->layer()));
}

}  // namespace sh
