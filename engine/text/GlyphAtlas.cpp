/*
 * Packs glyph bitmaps into shelves stacked downwards in one image. Allocate() tries the existing
 * shelves through PlaceOnShelf(), then opens a new shelf, growing the image if that makes room,
 * and last accepts a wasteful fit. Write() copies pixels into a reserved rectangle and widens the
 * pending dirty area, which TakeUpdate() hands over and resets.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace sh {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas(int width, int initialHeight, int maxHeight)
    : width_(std::max(16, width)),
      height_(std::max(16, initialHeight)),
      maxHeight_(std::max(height_, maxHeight)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {
    // Nothing has been uploaded yet, so the first update asks for the whole image.
    pending_.resized = true;
}

std::optional<AtlasRect> GlyphAtlas::PlaceOnShelf(int w, int h, bool allowWaste) {
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < h || s.x + w > width_) continue;
        // A glyph much shorter than the shelf would waste most of its height.
        if (!allowWaste && s.height > h + h / 2 + 2) continue;
        // The lowest shelf that fits wins, which leaves taller ones for taller glyphs.
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) return std::nullopt;
    AtlasRect r{best->x, best->y, w, h};
    best->x += w;
    return r;
}

std::optional<AtlasRect> GlyphAtlas::Allocate(int w, int h) {
    // A glyph without ink succeeds with an empty rectangle, so callers can tell it from a full
    // atlas.
    if (w <= 0 || h <= 0) return AtlasRect{};
    const int pw = w + kPadding;
    const int ph = h + kPadding;
    if (pw > width_ || ph > maxHeight_) return std::nullopt;
    auto place = [&](AtlasRect r) { return AtlasRect{r.x, r.y, w, h}; };
    if (auto r = PlaceOnShelf(pw, ph, false)) return place(*r);
    // With height 256, the next shelf at 250 and ph 20, 270 rows are needed and the height doubles
    // to 512.
    if (nextShelfY_ + ph > height_) {
        int newHeight = height_;
        while (nextShelfY_ + ph > newHeight && newHeight < maxHeight_)
            newHeight = std::min(maxHeight_, newHeight * 2);
        if (nextShelfY_ + ph <= newHeight) {
            height_ = newHeight;
            pixels_.resize(static_cast<size_t>(width_) * height_, 0);  // rows are kept: width is fixed
            pending_.resized = true;
            // Texture coordinates divided by the height change with it, though pixel rectangles
            // stay where they were.
            ++generation_;
        }
    }
    if (nextShelfY_ + ph <= height_) {
        shelves_.push_back({nextShelfY_, ph, 0});
        nextShelfY_ += ph;
        // Cannot fail: the new shelf is empty and exactly ph high, and pw was checked against the
        // width above.
        return place(*PlaceOnShelf(pw, ph, true));
    }
    if (auto r = PlaceOnShelf(pw, ph, true)) return place(*r);
    return std::nullopt;
}

void GlyphAtlas::Write(const AtlasRect& rect, const uint8_t* pixels, int pitch) {
    if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.w > width_ || rect.y + rect.h > height_)
        return;
    for (int row = 0; row < rect.h; ++row) {
        std::memcpy(&pixels_[static_cast<size_t>(rect.y + row) * width_ + rect.x], pixels + row * pitch,
                    rect.w);
    }
    MarkDirty(rect);
}

std::vector<uint8_t> GlyphAtlas::CopyRegion(const AtlasRect& rect) const {
    std::vector<uint8_t> out;
    if (rect.Empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.w > width_ || rect.y + rect.h > height_)
        return out;
    out.resize(static_cast<size_t>(rect.w) * rect.h);
    for (int row = 0; row < rect.h; ++row) {
        std::memcpy(&out[static_cast<size_t>(row) * rect.w], Row(rect.y + row) + rect.x, rect.w);
    }
    return out;
}

void GlyphAtlas::MarkDirty(const AtlasRect& r) {
    AtlasRect& d = pending_.dirty;
    if (d.Empty()) {
        d = r;
        return;
    }
    // The union is one bounding box: {0,0,10,10} and {20,5,4,4} give {0,0,24,10}, gap included.
    const int x0 = std::min(d.x, r.x), y0 = std::min(d.y, r.y);
    const int x1 = std::max(d.x + d.w, r.x + r.w), y1 = std::max(d.y + d.h, r.y + r.h);
    d = {x0, y0, x1 - x0, y1 - y0};
}

void GlyphAtlas::Clear() {
    shelves_.clear();
    nextShelfY_ = 0;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    ++generation_;
    // A cache compares this count to learn that its rectangles are stale; growth leaves it alone.
    ++clears_;
    pending_.dirty = {0, 0, width_, height_};
}

AtlasUpdate GlyphAtlas::TakeUpdate() {
    AtlasUpdate u = pending_;
    pending_ = {};
    return u;
}

}  // namespace sh
