#pragma once
// A single-channel (coverage) image that glyphs are packed into on shelves. It grows in height
// when full and, at its largest, is cleared for reuse. The renderer uploads the dirty rectangle
// (or the whole image after a resize) reported by TakeUpdate().

#include <cstdint>
#include <optional>
#include <vector>

namespace sh {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const AtlasRect&) const = default;
};

struct AtlasUpdate {
    bool resized = false;  // the image changed size: upload all of it
    AtlasRect dirty;       // pixels written since the last update; empty when none
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int initialHeight = 256, int maxHeight = 2048);

    // Reserves a w x h area (with a one-pixel gap around it), growing the image if needed.
    // Empty when the atlas is full at its largest size.
    std::optional<AtlasRect> Allocate(int w, int h);
    void Write(const AtlasRect& rect, const uint8_t* pixels, int pitch);
    // Forgets every allocation; earlier rectangles are no longer valid.
    void Clear();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int MaxHeight() const { return maxHeight_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Full-width rows are contiguous: rows [y, y + h) of the whole width upload straight from here.
    const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // The pixels of `rect`, tightly packed, for uploading just the dirty rectangle.
    std::vector<uint8_t> CopyRegion(const AtlasRect& rect) const;
    // Changes whenever earlier texture coordinates stop being valid (cleared or resized).
    uint64_t Generation() const { return generation_; }
    int Clears() const { return clears_; }
    AtlasUpdate TakeUpdate();

private:
    struct Shelf {
        int y, height, x;
    };
    std::optional<AtlasRect> PlaceOnShelf(int w, int h, bool allowWaste);
    void MarkDirty(const AtlasRect& r);

    int width_;
    int height_;
    int maxHeight_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    uint64_t generation_ = 0;
    int clears_ = 0;
    AtlasUpdate pending_;
};

}  // namespace sh
