#pragma once
// How a surface looks. One Material may be shared by many draws: change it and every
// object using it changes, which is how whole weapon kinds are greyed out at once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace sh {

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blended, drawn back to front after the opaque objects
    Additive,     // glows; drawn with the transparent objects
};

enum class CullMode { Back, Front, None };

class Material {
public:
    // Property names the shaders read.
    static constexpr std::string_view kDissolveValue = "_DissolveValue";  // 0 whole .. 1 gone
    static constexpr std::string_view kDissolveScale = "_DissolveScale";  // noise cells per unit
    static constexpr std::string_view kEdgeColor = "_EdgeColor";          // glow on the dissolve edge
    static constexpr std::string_view kColorA = "_ColorA";                // gradient, bottom (uv.y = 0)
    static constexpr std::string_view kColorB = "_ColorB";                // gradient, top (uv.y = 1)

    std::string name;
    Color color = Color::White();
    Color emissive = Color::Black();  // added after lighting
    TextureHandle texture;            // multiplies the colour; none means plain colour
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool lit = true;
    bool castShadows = true;
    bool receiveShadows = true;
    // The ground: the hole's disc is cut out of it, and it darkens softly at the rim.
    bool cutByHole = false;
    // A flat receiver the light sees whole (the ground): its shadows are worked out once per
    // shadow-map texel, as the light sees it, into a mask it then reads with one filtered
    // look-up a pixel (in place of four filtered compares). Surfaces with it must not
    // overlap one another in the light's view; the softness is the mask's own (about a
    // texel and a half), whatever the light's.
    bool shadowMask = false;
    // Order within the opaque or the transparent group; lower draws first.
    int renderQueue = 0;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    bool HasColor(std::string_view property) const;
    void ClearProperties();

    bool IsTransparent() const { return blend != BlendMode::Opaque; }
    // Everything that decides how it draws (and its name).
    bool operator==(const Material&) const = default;

private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace sh
