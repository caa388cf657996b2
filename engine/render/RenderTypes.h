#pragma once
// Small shared types of the renderer: resource handles, rectangles, rays.

#include <cstdint>

#include "engine/math/Math.h"

namespace sh {

struct MeshHandle {
    uint32_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
    uint32_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

// Static meshes are uploaded once; dynamic ones (particles, trails) are rewritten often.
enum class MeshUsage { Static, Dynamic };

enum class TextureFormat {
    Rgba8,   // 4 bytes a pixel
    Alpha8,  // 1 byte a pixel, sampled as white with that alpha (glyph atlases)
};

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    bool linearFilter = true;
    bool repeat = false;
    bool mipmaps = false;
};

// Screen rectangle in pixels, origin top-left, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

// Distance along `ray` to the horizontal plane y = height; negative when it points away.
float RayPlaneY(const Ray& ray, float height);

}  // namespace sh
