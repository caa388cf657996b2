#pragma once
// Procedural low-poly meshes. Every shape is centred on the origin; round shapes stand
// on the Y axis. Counter-clockwise winding seen from outside.

#include <span>

#include "engine/render/MeshData.h"

namespace sh::mesh {

MeshData Box(Vec3 size, Color color = Color::White());
// `radius` is clamped to half the smallest side; `segments` steps per rounded edge.
MeshData RoundedBox(Vec3 size, float radius, int segments = 3, Color color = Color::White());
MeshData Cylinder(float radius, float height, int segments = 16, Color color = Color::White());
// Base at -height/2, tip at +height/2.
MeshData Cone(float radius, float height, int segments = 16, Color color = Color::White());
MeshData Sphere(float radius, int segments = 16, int rings = 10, Color color = Color::White());
// `height` is the full height including both caps.
MeshData Capsule(float radius, float height, int segments = 16, int rings = 8, Color color = Color::White());
// Lies in the XZ plane around the Y axis.
MeshData Torus(float majorRadius, float minorRadius, int majorSegments = 24, int minorSegments = 10,
               Color color = Color::White());
// A 2D outline (x, y; either winding) extruded along Z, front face at +depth/2. With `bevel`
// > 0 the front and back edges are chamfered by that much.
MeshData Extrude(std::span<const Vec2> outline, float depth, float bevel = 0.0f,
                 Color color = Color::White());
// A profile of (radius, y) points from bottom to top spun round the Y axis. Corners sharper
// than `creaseDegrees` stay hard; gentler ones are smoothed.
MeshData Lathe(std::span<const Vec2> profile, int segments = 16, Color color = Color::White(),
               float creaseDegrees = 40.0f);
// A flat XZ grid facing up, uv 0..1 over it.
MeshData Plane(Vec2 size, int subdivisions = 1, Color color = Color::White());
// A flat XZ ring facing up; uv.x runs 0..1 round it (from +Z toward +X), uv.y 0..1 outward.
MeshData Annulus(float innerRadius, float outerRadius, int segments = 48, Color color = Color::White());

struct MeshPart {
    const MeshData* mesh = nullptr;
    Mat4 transform;
    Color color = Color::White();  // multiplies the part's vertex colours
};

// One mesh out of several parts, each moved and tinted; used for models built from pieces
// and for static batches of many placed objects.
MeshData Merge(std::span<const MeshPart> parts);

}  // namespace sh::mesh
