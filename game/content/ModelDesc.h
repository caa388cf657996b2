#pragma once
// A model described as data: primitive parts, each placed, turned, scaled and coloured.
// Units are world units; y = 0 is the ground the model rests on.

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game {

enum class PartShape { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Torus, Extrude, Lathe, Star };

struct ModelPart {
    PartShape shape = PartShape::Box;
    Vec3 size{1, 1, 1};    // box, roundedBox
    float radius = 0.5f;   // cylinder, cone, sphere, capsule, torus (major), star (outer), roundedBox corner
    float radius2 = 0.1f;  // torus (minor), star (inner)
    float height = 1.0f;   // cylinder, cone, capsule; extrude and star depth
    float bevel = 0.0f;    // extrude, star
    int segments = 0;      // 0 keeps the shape's default
    int points = 4;        // star
    std::vector<Vec2> outline;  // extrude outline (x, y) or lathe profile (radius, y)
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale{1, 1, 1};
    Color color = Color::White();
    // A glowing part: built into the model's glow mesh, drawn unlit in this colour.
    std::optional<Color> emissive;
};

struct ModelDesc {
    std::vector<ModelPart> parts;
    // Applied to the whole model after the parts: lets a model be drawn upright and laid down.
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
};

}  // namespace sh::game
