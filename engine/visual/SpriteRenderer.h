#pragma once
// A textured quad in the world: facing the camera (billboard) or lying in its Transform's
// XY plane, seen from the Transform's -Z side. `size` is in world units before the
// Transform's scale; the pivot (0..1, from the top-left) sits at the Transform's position.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/visual/Drawable.h"

namespace sh {

enum class SpriteFacing { Billboard, Flat };

class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    // The texture region to show; uv (0, 0) is the texture's top-left.
    void SetSprite(TextureHandle texture, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    TextureHandle texture() const { return texture_; }

    Color color = Color::White();
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    SpriteFacing facing = SpriteFacing::Billboard;
    BlendMode blend = BlendMode::Transparent;
    bool flipX = false, flipY = false;
    // Replaces the default unlit material (its texture is used as it is).
    std::shared_ptr<Material> material;

    // The quad's world matrix for a view (the unit quad scaled, turned and placed).
    Mat4 WorldMatrix(const Camera& view) const;

    void Draw(DrawContext& ctx) override;

private:
    bool FullQuad() const;

    TextureHandle texture_;
    Vec2 uvMin_{0, 0}, uvMax_{1, 1};
    MeshData quad_;
};

}  // namespace sh
