// Weapons built from primitives: each reads by silhouette and colour at a glance.

#include <cmath>

#include "bench/render/LevelScene.h"
#include "engine/render/MeshBuilder.h"

namespace sh::renderbench {

namespace {

const Color kBrass = Color::Hex(0xE0B24A), kCopper = Color::Hex(0xC8683A), kRed = Color::Hex(0xE8413C);
const Color kSteel = Color::Hex(0xB9C3CF), kOlive = Color::Hex(0x6F7F3A), kBlack = Color::Hex(0x2B2D33);
const Color kGrey = Color::Hex(0x8A9099), kDark = Color::Hex(0x474B53), kOrange = Color::Hex(0xF28C28);
const Color kYellow = Color::Hex(0xF7D038), kGreen = Color::Hex(0x4E9A3F), kJet = Color::Hex(0xA7B1BD);

// Collects coloured parts, each with its own placement, and merges them into one mesh. store[i]
// holds the geometry for parts[i], so the two lists must grow together.
struct Builder {
    std::vector<MeshData> store;
    std::vector<mesh::MeshPart> parts;
    void Add(MeshData m, Vec3 at, Color c, Quat r = {}, Vec3 s = Vec3::One()) {
        // The mesh pointer stays null for now, because a later push_back may reallocate store and
        // leave earlier pointers dangling. Finish fills them in once store has stopped growing.
        store.push_back(std::move(m));
        parts.push_back({nullptr, Mat4::TRS(at, r, s), c});
    }
    // `rest` turns the model into the pose it lies in on the ground.
    MeshData Finish(float scale, Quat rest = {}) {
        for (size_t i = 0; i < parts.size(); ++i) parts[i].mesh = &store[i];
        MeshData m = mesh::Merge(parts);
        // The resting pose is applied before the bounds are measured, so the model stands on
        // whichever side ends up lowest.
        m.Transform(Mat4::Rotation(rest));
        const Bounds b = m.ComputeBounds();
        const Vec3 c = b.Center();
        // Stand on the ground at the origin.
        m.Transform(Mat4::Scaling({scale, scale, scale}) * Mat4::Translation({-c.x, -b.min.y, -c.z}));
        return m;
    }
};

// Alternates outer and inner radius over points * 2 corners, anticlockwise from the x axis. Four
// points give eight corners, 45 degrees apart.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * i / points, r = (i % 2) ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

MeshData Bullet() {
    Builder b;
    b.Add(mesh::Cylinder(0.14f, 0.42f, 14), {0, 0.21f, 0}, kBrass);
    // Lathe profiles pair a radius with a height. This one begins and ends at radius 0, which
    // closes the tip, and its widest radius matches the casing's 0.14.
    const Vec2 tip[] = {{0, 0}, {0.14f, 0}, {0.13f, 0.1f}, {0.09f, 0.2f}, {0, 0.28f}};
    b.Add(mesh::Lathe(tip, 14), {0, 0.42f, 0}, kCopper);
    b.Add(mesh::Cylinder(0.155f, 0.04f, 14), {0, 0.02f, 0}, kBrass * 0.85f);
    return b.Finish(1.6f);
}

MeshData ShotgunShell() {
    Builder b;
    b.Add(mesh::Cylinder(0.17f, 0.5f, 14), {0, 0.33f, 0}, kRed);
    // The base reaches up to 0.16 while the red tube starts at 0.08. Being 0.01 wider, it hides
    // the overlap and no two side surfaces coincide.
    b.Add(mesh::Cylinder(0.18f, 0.16f, 14), {0, 0.08f, 0}, kBrass);
    return b.Finish(1.5f);
}

MeshData Shuriken() {
    Builder b;
    const auto star = Star(4, 0.55f, 0.16f);
    // The star is outlined in the XY plane, so a quarter turn about x lays it flat.
    b.Add(mesh::Extrude(star, 0.08f, 0.03f), {}, kSteel, Quat::Euler(90, 0, 0));
    b.Add(mesh::Cylinder(0.07f, 0.1f, 10), {}, kDark);
    return b.Finish(1.2f);
}

MeshData Grenade() {
    Builder b;
    // Stretching radius 0.3 by 1.2 makes the body reach from -0.06 to 0.66. Parts may dip below
    // zero like this because Finish lifts the model by its lowest point.
    b.Add(mesh::Sphere(0.3f, 12, 8), {0, 0.3f, 0}, kOlive, {}, {1, 1.2f, 1});
    for (float y : {0.2f, 0.4f}) b.Add(mesh::Torus(0.29f, 0.03f, 12, 4), {0, y, 0}, kOlive * 0.85f);
    b.Add(mesh::Cylinder(0.1f, 0.12f, 10), {0, 0.66f, 0}, kGrey);
    b.Add(mesh::Box({0.08f, 0.25f, 0.06f}), {0.12f, 0.6f, 0}, kGrey, Quat::Euler(0, 0, -20));
    b.Add(mesh::Torus(0.07f, 0.015f, 8, 4), {-0.1f, 0.72f, 0}, kSteel, Quat::Euler(90, 0, 0));
    return b.Finish(1.3f);
}

MeshData CherryBomb() {
    Builder b;
    b.Add(mesh::Sphere(0.32f, 12, 8), {0, 0.32f, 0}, kRed);
    b.Add(mesh::Cylinder(0.025f, 0.25f, 6), {0.05f, 0.7f, 0}, Color::Hex(0x8C6B3F), Quat::Euler(0, 0, -25));
    // The fuse leans towards +x, and its upper end comes out near (0.10, 0.81), so the spark has
    // to move with any change to the fuse's tilt or length.
    b.Add(mesh::Sphere(0.05f, 8, 5), {0.11f, 0.82f, 0}, Color::Hex(0xFFB43C));
    return b.Finish(1.3f);
}

MeshData Pistol() {
    Builder b;
    const Vec2 outline[] = {{0, 0},         {0.16f, 0},      {0.2f, 0.28f},  {0.62f, 0.28f},
                            {0.62f, 0.42f}, {-0.04f, 0.42f}, {-0.04f, 0.3f}, {-0.06f, 0.05f}};
    b.Add(mesh::Extrude(outline, 0.12f, 0.02f), {}, kBlack);
    // The slide covers heights 0.40 to 0.50, sinking 0.02 into the frame, and is slightly deeper
    // than it so that the sides do not coincide.
    b.Add(mesh::Box({0.7f, 0.1f, 0.13f}), {0.3f, 0.45f, 0}, kGrey);
    return b.Finish(1.3f, Quat::Euler(90, 0, 0));  // lying on its side
}

MeshData Landmine() {
    Builder b;
    const Vec2 disc[] = {{0, 0}, {0.42f, 0}, {0.45f, 0.06f}, {0.4f, 0.14f}, {0, 0.16f}};
    b.Add(mesh::Lathe(disc, 18), {}, kOlive);
    // Spans 0.14 to 0.22, so the button is sunk into the disc, whose centre is 0.16 high.
    b.Add(mesh::Cylinder(0.1f, 0.08f, 12), {0, 0.18f, 0}, kRed);
    return b.Finish(1.2f);
}

MeshData Uzi() {
    Builder b;
    b.Add(mesh::Box({0.7f, 0.2f, 0.14f}), {0, 0.45f, 0}, kDark);
    b.Add(mesh::Box({0.12f, 0.55f, 0.1f}), {0.05f, 0.1f, 0}, kBlack, Quat::Euler(0, 0, -5));
    b.Add(mesh::Box({0.12f, 0.2f, 0.11f}), {-0.22f, 0.28f, 0}, kBlack, Quat::Euler(0, 0, 15));
    // Cylinders stand along y; the 90 degree turn about z points the barrel along x. Its rear end
    // at 0.34 sits just inside the receiver, which ends at 0.35.
    b.Add(mesh::Cylinder(0.035f, 0.2f, 8), {0.44f, 0.48f, 0}, kGrey, Quat::Euler(0, 0, 90));
    return b.Finish(1.2f, Quat::Euler(90, 0, 0));
}

MeshData JerryCan() {
    Builder b;
    b.Add(mesh::RoundedBox({0.5f, 0.62f, 0.24f}, 0.06f, 1), {0, 0.31f, 0}, kRed);
    // The handle is a bar on two posts. The posts span 0.60 to 0.70, so they enter both the body,
    // whose top is 0.62, and the bar, which starts at 0.675.
    b.Add(mesh::Box({0.32f, 0.05f, 0.06f}), {-0.04f, 0.7f, 0}, kRed * 0.8f);
    b.Add(mesh::Box({0.05f, 0.1f, 0.06f}), {-0.17f, 0.65f, 0}, kRed * 0.8f);
    b.Add(mesh::Box({0.05f, 0.1f, 0.06f}), {0.09f, 0.65f, 0}, kRed * 0.8f);
    b.Add(mesh::Cylinder(0.05f, 0.1f, 8), {0.19f, 0.66f, 0}, Color::Hex(0xF4C542));
    return b.Finish(1.2f);
}

MeshData C4() {
    Builder b;
    b.Add(mesh::Box({0.7f, 0.2f, 0.42f}), {0, 0.1f, 0}, kOrange);
    b.Add(mesh::Box({0.22f, 0.06f, 0.16f}), {0.1f, 0.23f, 0}, kBlack);
    // Its top at 0.275 clears the black box, which ends at 0.26, so the green face stays visible.
    b.Add(mesh::Box({0.16f, 0.02f, 0.08f}), {0.1f, 0.265f, 0}, Color::Hex(0x59F06A));
    b.Add(mesh::Torus(0.16f, 0.018f, 10, 4), {-0.18f, 0.21f, 0}, Color::Hex(0x3A7BE0), {}, {1, 1, 0.7f});
    b.Add(mesh::Torus(0.12f, 0.018f, 10, 4), {-0.15f, 0.21f, 0.02f}, kRed, {}, {1, 1, 0.6f});
    return b.Finish(1.2f);
}

MeshData Nuke() {
    Builder b;
    b.Add(mesh::Capsule(0.2f, 0.9f, 12, 6), {0, 0.0f, 0}, kYellow, Quat::Euler(0, 0, 90));
    // The bands are 0.005 wider than the body; at an equal radius the surfaces would coincide and
    // flicker.
    b.Add(mesh::Cylinder(0.205f, 0.12f, 14), {-0.1f, 0, 0}, kBlack, Quat::Euler(0, 0, 90));
    b.Add(mesh::Cylinder(0.205f, 0.08f, 14), {0.15f, 0, 0}, kBlack, Quat::Euler(0, 0, 90));
    for (int i = 0; i < 4; ++i)
        b.Add(mesh::Box({0.18f, 0.03f, 0.3f}), {-0.42f, 0, 0}, kBlack,
              Quat::Euler(i * 90.0f + 45, 0, 0) * Quat{}, Vec3::One());
    return b.Finish(1.2f);
}

MeshData Tank() {
    Builder b;
    b.Add(mesh::RoundedBox({0.95f, 0.22f, 0.6f}, 0.05f, 1), {0, 0.2f, 0}, kGreen);
    b.Add(mesh::RoundedBox({1.0f, 0.16f, 0.18f}, 0.07f, 1), {0, 0.09f, 0.26f}, kDark);
    b.Add(mesh::RoundedBox({1.0f, 0.16f, 0.18f}, 0.07f, 1), {0, 0.09f, -0.26f}, kDark);
    b.Add(mesh::RoundedBox({0.44f, 0.18f, 0.4f}, 0.06f, 1), {-0.05f, 0.4f, 0}, kGreen * 0.9f);
    // The barrel reaches x = 0.72 while the tracks end at -0.5, so Finish centres the tank at x =
    // 0.11, and it turns about that point and not the hull's middle.
    b.Add(mesh::Cylinder(0.045f, 0.6f, 8), {0.42f, 0.42f, 0}, kGreen * 0.8f, Quat::Euler(0, 0, 90));
    return b.Finish(1.1f);
}

MeshData Jet() {
    Builder b;
    b.Add(mesh::Capsule(0.11f, 1.1f, 12, 6), {}, kJet, Quat::Euler(0, 0, 90));
    const Vec2 wing[] = {{0.15f, 0}, {-0.25f, 0.55f}, {-0.38f, 0.55f}, {-0.2f, 0}};
    b.Add(mesh::Extrude(wing, 0.03f), {}, kJet * 0.85f, Quat::Euler(90, 0, 0));
    // Mirrors the first wing across the body. The corners are listed in the opposite order because
    // mirroring flips the winding, and both outlines must run the same way round.
    const Vec2 wing2[] = {{0.15f, 0}, {-0.2f, 0}, {-0.38f, -0.55f}, {-0.25f, -0.55f}};
    b.Add(mesh::Extrude(wing2, 0.03f), {}, kJet * 0.85f, Quat::Euler(90, 0, 0));
    const Vec2 fin[] = {{-0.35f, 0}, {-0.52f, 0.32f}, {-0.6f, 0.32f}, {-0.55f, 0}};
    b.Add(mesh::Extrude(fin, 0.03f), {0, 0.05f, 0}, kJet * 0.8f);
    b.Add(mesh::Sphere(0.07f, 10, 6), {0.26f, 0.08f, 0}, Color::Hex(0x6FC3FF), {}, {2, 1, 1});
    return b.Finish(1.1f);
}

}  // namespace

std::vector<MeshData> BuildWeaponMeshes() {
    // The position in this list is the kind number. LevelScene::Build picks entries 3 and 11
    // directly, so reordering changes which weapons fall into the hole.
    return {Bullet(), ShotgunShell(), Shuriken(), Grenade(), CherryBomb(), Pistol(), Landmine(),
            Uzi(),    JerryCan(),     C4(),       Nuke(),    Tank(),       Jet()};
}

}  // namespace sh::renderbench
