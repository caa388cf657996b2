/*
 * Builds meshes with the mesh functions and checks them by their geometry rather than against
 * stored vertex data. Three helpers measure enclosed volume, edge pairing and normal direction
 * from the index list. The first test runs a table of shapes through all three, while later tests
 * cover bounds, merging, transforms, flat shading and colour packing. The helpers index vertices
 * unchecked, so a mesh needs valid indices before it reaches them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/MeshBuilder.h"

namespace sh {
namespace {

// Signed volume by the divergence theorem: positive when the faces wind outward.
double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // Signed volume of the tetrahedron from the origin to this triangle. The parts outside the
        // solid cancel only when the surface is closed, so the sum means little for an open mesh.
        v += Dot(a, Cross(b, c)) / 6.0;
    }
    return v;
}

// Closed and consistently wound: every directed edge (by position) has exactly one twin
// running the other way.
bool IsClosed(const MeshData& m) {
    // Positions are snapped to a grid of 1e-4, so vertices duplicated for separate normals or UVs,
    // and tiny rounding differences across a seam, still count as one point.
    auto key = [](Vec3 p) {
        return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const auto a = key(m.vertices[m.indices[i + e]].position);
            const auto b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
            if (a == b) return false;  // degenerate
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto twin = edges.find({edge.second, edge.first});
        // A count above 1 means two triangles run along the edge in the same direction, from a
        // flipped neighbour or overlapping faces. A missing twin means a hole.
        if (count != 1 || twin == edges.end() || twin->second != 1) return false;
    }
    return true;
}

// Vertex normals agree with their triangle's facing.
double WorstNormalAgreement(const MeshData& m) {
    // Starts at the largest possible cosine, which is also the result for a mesh without
    // triangles.
    double worst = 1;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const Vec3 face = Cross(b.position - a.position, c.position - a.position).Normalized();
        for (const Vertex* v : {&a, &b, &c}) worst = std::min(worst, double(Dot(face, v->normal)));
    }
    return worst;
}

// One row of the shape table. The mesh is built only when the test calls build, not during static
// initialisation.
struct ShapeCase {
    const char* name;
    std::function<MeshData()> build;
    double volume;     // expected, 0 to skip
    double tolerance;  // relative
};

// Each quadrant adds -0.25 - 0.3 = -0.55 to the shoelace sum, so the signed area is -2.2 / 2 =
// -1.1. The inner points make the outline concave.
const Vec2 kStar[] = {{0, 1},  {0.25f, 0.3f},   {1, 0},  {0.25f, -0.3f},
                      {0, -1}, {-0.25f, -0.3f}, {-1, 0}, {-0.25f, 0.3f}};
// Clockwise on purpose: the builder must fix the winding.
const Vec2 kSquareCw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Round shapes get a looser tolerance because facets cut inside the true curve: a 64-gon inscribed
// in a circle loses about 0.16% of its area. Capsule height includes the caps, so height 3 with
// radius 0.5 leaves a cylinder of 2, and height 1 leaves just a sphere.
const ShapeCase kShapes[] = {
    {"box",
     [] {
         return mesh::Box({2, 3, 4});
     },
     24, 1e-5},
    // Core, face slabs, edge quarter-cylinders and corner spheres.
    {"rounded box",
     [] {
         // Radius 0.5 leaves a core of side 1. Six slabs of 0.5 give 3, twelve quarter-cylinders
         // make three whole ones, and eight corners make one sphere.
         return mesh::RoundedBox({2, 2, 2}, 0.5f, 4);
     },
     1 + 3 + kPi * 0.25 * 3 + 4.0 / 3 * kPi * 0.125, 0.02},
    {"cylinder", [] { return mesh::Cylinder(1, 2, 64); }, 2 * kPi, 0.01},
    {"cone", [] { return mesh::Cone(1, 3, 64); }, kPi, 0.01},
    {"sphere", [] { return mesh::Sphere(1, 48, 32); }, 4.0 / 3 * kPi, 0.01},
    {"capsule", [] { return mesh::Capsule(0.5f, 3, 48, 32); }, kPi * 0.25 * 2 + 4.0 / 3 * kPi * 0.125, 0.01},
    {"short capsule", [] { return mesh::Capsule(0.5f, 1, 48, 32); }, 4.0 / 3 * kPi * 0.125, 0.01},
    {"torus", [] { return mesh::Torus(2, 0.5f, 96, 48); }, 2 * kPi* kPi * 2 * 0.25, 0.01},
    // The star outline is clockwise with an area of 1.1.
    {"star extrusion", [] { return mesh::Extrude(kStar, 0.5f); }, 1.1 * 0.5, 1e-4},
    {"bevelled star", [] { return mesh::Extrude(kStar, 0.5f, 0.05f); }, 0, 0},
    {"clockwise square", [] { return mesh::Extrude(kSquareCw, 2.0f, 0.1f); }, 0, 0},
    {"lathe vase",
     [] {
         // Both ends have x = 0, so the revolved surface meets the axis and closes there.
         const Vec2 p[] = {{0, 0}, {0.5f, 0}, {0.7f, 0.4f}, {0.4f, 1}, {0.45f, 1.3f}, {0, 1.3f}};
         return mesh::Lathe(p, 24);
     },
     0, 0},
};

TEST(MeshBuilder, ShapesAreClosedOutwardAndWellSized) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const MeshData m = c.build();
        // These two stop the test at once: bad indices would make the helpers read out of bounds,
        // and an empty mesh would pass IsClosed and the normal check.
        ASSERT_TRUE(m.IsValid());
        ASSERT_FALSE(m.Empty());
        EXPECT_TRUE(IsClosed(m));
        const double v = SignedVolume(m);
        EXPECT_GT(v, 0.0) << "faces wind inward";
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
        }
        // Smooth normals tilt away from the flat facet, so only the sign is tested here, not a
        // value near 1.
        EXPECT_GT(WorstNormalAgreement(m), 0.0) << "a vertex normal faces away from its triangle";
    }
}

TEST(MeshBuilder, RoundShapesStandOnTheYAxisCentred) {
    const Bounds b = mesh::Cylinder(0.5f, 2, 16).ComputeBounds();
    EXPECT_NEAR(b.min.y, -1, 1e-5);
    EXPECT_NEAR(b.max.y, 1, 1e-5);
    EXPECT_NEAR(b.max.x, 0.5f, 1e-5);
    const Bounds c = mesh::Capsule(0.5f, 3, 16, 8).ComputeBounds();
    EXPECT_NEAR(c.max.y - c.min.y, 3, 1e-4);
}

TEST(MeshBuilder, RoundedBoxKeepsItsSizeAndClampsTheRadius) {
    // The radius of 5 far exceeds half the shortest side, 0.5, yet the outer size must stay as
    // requested.
    const Bounds b = mesh::RoundedBox({2, 1, 4}, 5.0f, 3).ComputeBounds();
    EXPECT_NEAR(b.max.x - b.min.x, 2, 1e-4);
    EXPECT_NEAR(b.max.y - b.min.y, 1, 1e-4);
    EXPECT_NEAR(b.max.z - b.min.z, 4, 1e-4);
}

TEST(MeshBuilder, AnnulusFacesUpAndRunsRoundFromPlusZ) {
    const MeshData m = mesh::Annulus(1, 2, 16);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(Cross(b - a, c - a).y, 0.0f);
    }
    // A quarter of the way round lies on +X.
    for (const Vertex& v : m.vertices)
        if (std::fabs(v.uv.x - 0.25f) < 1e-5f && v.uv.y == 0) {
            // The filter picks v = 0, the inner ring, so the expected x is the inner radius 1.
            EXPECT_NEAR(v.position.x, 1, 1e-5);
        }
}

TEST(MeshBuilder, MergeMovesAndTintsEachPart) {
    const MeshData cube = mesh::Box({1, 1, 1});
    const mesh::MeshPart parts[] = {
        {&cube, Mat4::Translation({5, 0, 0}), Color::Red()},
        {&cube, Mat4::Scaling({-1, 1, 1}), Color(0, 0, 1)},  // mirrored
        {nullptr, {}, {}},
    };
    const MeshData m = mesh::Merge(parts);
    // Only the two cubes contribute vertices, so the null part must be skipped.
    EXPECT_EQ(m.vertices.size(), cube.vertices.size() * 2);
    EXPECT_TRUE(m.IsValid());
    EXPECT_NEAR(m.ComputeBounds().max.x, 5.5f, 1e-5);
    EXPECT_EQ(m.vertices.front().color, PackColor(Color::Red()));
    EXPECT_EQ(m.vertices.back().color, PackColor(Color(0, 0, 1)));
    // The mirrored part must still wind outward.
    EXPECT_NEAR(SignedVolume(m), 2.0, 1e-4);
}

TEST(MeshData, TransformKeepsNormalsPerpendicularUnderNonUniformScale) {
    const Vec2 tri[] = {{0, 0}, {1, 0}, {0, 1}};
    MeshData m = mesh::Extrude(tri, 0.2f);
    // Normals need the inverse transpose here. A plane with normal (1, 1)/√2 ends up with (1,
    // 4)/√17 when x is stretched by 4; scaling the normal like a position gives (4, 1)/√17, whose
    // dot product with it is only 8/17.
    m.Transform(Mat4::Scaling({4, 1, 1}));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const Vec3 face = Cross(b.position - a.position, c.position - a.position).Normalized();
        EXPECT_NEAR(Dot(face, a.normal), 1.0f, 1e-4);
    }
}

TEST(MeshData, FlatShadeGivesFaceNormalsAndValidityCatchesBadIndices) {
    MeshData m = mesh::Sphere(1, 8, 6);
    const size_t triangles = m.TriangleCount();
    m.FlatShade();
    EXPECT_EQ(m.TriangleCount(), triangles);
    // After flat shading all three corners carry the face normal, so the worst cosine must be
    // close to 1.
    EXPECT_NEAR(WorstNormalAgreement(m), 1.0, 1e-4);

    MeshData bad = mesh::Box({1, 1, 1});
    bad.indices.push_back(0);
    EXPECT_FALSE(bad.IsValid());  // not whole triangles
    bad.indices.push_back(1);
    // The count is a multiple of three again, so only the range check can reject the mesh. The
    // vertex count itself is the first index past the end.
    bad.indices.push_back(uint32_t(bad.vertices.size()));
    EXPECT_FALSE(bad.IsValid());  // out of range
}

TEST(MeshData, ColourPackingRoundTrips) {
    // With 8 bits a channel, 0.5 falls between steps 127 and 128, so the tolerance is one whole
    // step.
    const Color c{1.0f, 0.5f, 0.0f, 0.25f};
    const Color back = UnpackColor(PackColor(c));
    EXPECT_NEAR(back.r, 1.0f, 1 / 255.0f);
    EXPECT_NEAR(back.g, 0.5f, 1 / 255.0f);
    EXPECT_NEAR(back.b, 0.0f, 1 / 255.0f);
    EXPECT_NEAR(back.a, 0.25f, 1 / 255.0f);
    EXPECT_EQ(PackColor(Color::Red()) & 0xFF, 0xFFu);  // red in the lowest byte
}

}  // namespace
}  // namespace sh
