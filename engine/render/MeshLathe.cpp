/*
 * Builds round meshes by turning a 2D profile of (radius, y) points about the y axis. The shape
 * functions lay out a profile, SplitProfile gives its points normals and cuts it at hard corners,
 * and Lathe sweeps the resulting strips into rings joined by triangles. Profiles must run up the
 * outer side, from the bottom to the top, because both the normals and the winding follow that
 * direction.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace sh::mesh {

namespace {

// Outward 2D normal (in radius, y) of the profile edge a -> b.
Vec2 EdgeNormal(Vec2 a, Vec2 b) {
    // The edge turned a quarter clockwise: going straight up from (1,0) to (1,1) gives (1,0), away
    // from the axis.
    return Vec2(b.y - a.y, -(b.x - a.x)).Normalized();
}

struct ProfileVertex {
    Vec2 point;   // radius, y
    Vec2 normal;  // radius, y
    float v;      // texture coordinate along the profile
};

// Splits the profile into strips of vertices; a hard corner starts a new strip.
std::vector<std::vector<ProfileVertex>> SplitProfile(std::span<const Vec2> p, float creaseDegrees) {
    std::vector<float> length(p.size(), 0.0f);
    for (size_t i = 1; i < p.size(); ++i) length[i] = length[i - 1] + (p[i] - p[i - 1]).Length();
    // The floor keeps `v` finite when all points coincide.
    const float total = std::max(length.back(), 1e-6f);
    const float cosCrease = std::cos(creaseDegrees * kDeg2Rad);
    // A profile that ends where it began is a loop, so its end points have neighbours on both
    // sides.
    const bool closed = p.size() > 2 && (p.front() - p.back()).LengthSq() < 1e-10f;

    std::vector<std::vector<ProfileVertex>> strips(1);
    for (size_t i = 0; i < p.size(); ++i) {
        const bool hasPrev = i > 0 || closed;
        const bool hasNext = i + 1 < p.size() || closed;
        // In a loop the last point repeats the first, so the wrap skips it: the first point's
        // predecessor is the last but one, and the last point's successor is p[1].
        const Vec2 prev = hasPrev ? EdgeNormal(i > 0 ? p[i - 1] : p[p.size() - 2], p[i]) : Vec2{};
        const Vec2 next = hasNext ? EdgeNormal(p[i], i + 1 < p.size() ? p[i + 1] : p[1]) : Vec2{};
        const float v = length[i] / total;
        if (p[i].x <= 1e-6f) {
            // On the axis every direction meets: point the normal straight up or down.
            const Vec2 n = hasPrev ? prev : next;
            strips.back().push_back({p[i], {0, n.y >= 0 ? 1.0f : -1.0f}, v});
        } else if (!hasPrev || !hasNext) {
            strips.back().push_back({p[i], hasPrev ? prev : next, v});
        } else if (Dot(prev, next) < cosCrease) {
            // A hard corner is stored twice, ending one strip with the normal of the edge before
            // it and opening the next with that of the edge after. The smaller the cosine, the
            // sharper the turn, hence the less-than test.
            strips.back().push_back({p[i], prev, v});
            strips.push_back({{p[i], next, v}});
        } else {
            strips.back().push_back({p[i], (prev + next).Normalized(), v});
        }
    }
    return strips;
}

}  // namespace

MeshData Lathe(std::span<const Vec2> profile, int segments, Color color, float creaseDegrees) {
    MeshData m;
    if (profile.size() < 2) return m;
    // Fewer than three segments would enclose no volume.
    const int n = std::max(3, segments);
    const uint32_t packed = PackColor(color);
    for (const auto& strip : SplitProfile(profile, creaseDegrees)) {
        const uint32_t base = uint32_t(m.vertices.size());
        // One vertex more than there are segments: the seam is stored twice, with texture
        // coordinate 0 and 1, so the last quad does not run the texture backwards.
        const uint32_t ring = uint32_t(n + 1);
        for (const ProfileVertex& pv : strip)
            for (int s = 0; s <= n; ++s) {
                const float t = float(s) / n, a = t * 2 * kPi;
                // The angle starts at +Z and grows toward +X.
                const float sx = std::sin(a), cz = std::cos(a);
                const Vec3 pos{pv.point.x * sx, pv.point.y, pv.point.x * cz};
                const Vec3 nrm{pv.normal.x * sx, pv.normal.y, pv.normal.x * cz};
                m.vertices.push_back({pos, nrm.Normalized(), {t, pv.v}, packed});
            }
        // A strip of one point, as a hard corner at the end of a loop leaves, adds vertices but no
        // faces.
        for (uint32_t j = 0; j + 1 < strip.size(); ++j) {
            const bool lowOnAxis = strip[j].point.x <= 1e-6f, highOnAxis = strip[j + 1].point.x <= 1e-6f;
            // An edge lying along the axis sweeps out no surface.
            if (lowOnAxis && highOnAxis) continue;
            for (uint32_t s = 0; s < uint32_t(n); ++s) {
                // `a` and `b` are on the lower ring, `d` and `c` above them. With 8 segments a
                // ring has 9 vertices, so for j = 1 and s = 2 they are base + 11, 12, 21 and 20 in
                // the order a, b, c, d.
                const uint32_t a = base + j * ring + s, b = a + 1, c = a + ring + 1, d = a + ring;
                // A ring on the axis collapses its quad to one triangle.
                if (!lowOnAxis) m.indices.insert(m.indices.end(), {a, b, c});
                if (!highOnAxis) m.indices.insert(m.indices.end(), {a, c, d});
            }
        }
    }
    return m;
}

MeshData Cylinder(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    // From the bottom centre out, up the wall and back in, so both end discs come from the same
    // sweep.
    const Vec2 profile[] = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
    return Lathe(profile, segments, color);
}

MeshData Cone(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    const Vec2 profile[] = {{0, -h}, {radius, -h}, {0, h}};
    return Lathe(profile, segments, color);
}

MeshData Sphere(float radius, int segments, int rings, Color color) {
    const int r = std::max(2, rings);
    std::vector<Vec2> profile;
    for (int i = 0; i <= r; ++i) {
        const float a = -kPi / 2 + kPi * i / r;
        // Runs from the south pole to the north. Rounding can make the cosine slightly negative at
        // the poles, which would put the point across the axis.
        profile.push_back({std::max(0.0f, radius * std::cos(a)), radius * std::sin(a)});
    }
    // Set to exactly zero so Lathe recognises the poles as axis points at any radius.
    profile.front().x = profile.back().x = 0;
    // Neighbouring edges turn by 180 / r degrees, so three or more rings are smooth (60 degrees at
    // most). With two, the equator turns by 90 and becomes a hard edge.
    return Lathe(profile, segments, color, 89.0f);
}

MeshData Capsule(float radius, float height, int segments, int rings, Color color) {
    // Half the length of the straight wall; `height` includes the caps. Height 3 and radius 0.5
    // give 1, so the cap centres are at y = -1 and 1 and the tips at -1.5 and 1.5. A height below
    // the diameter yields a sphere.
    const float straight = std::max(0.0f, height - 2 * radius) * 0.5f;
    const int half = std::max(1, rings / 2);
    std::vector<Vec2> profile;
    for (int i = 0; i <= half; ++i) {
        const float a = -kPi / 2 + kPi / 2 * i / half;
        profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    for (int i = 0; i <= half; ++i) {
        const float a = kPi / 2 * i / half;
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    profile.front().x = profile.back().x = 0;
    // A repeated point would make an edge of zero length, which has no normal and would split the
    // surface at the equator.
    if (straight <= 0) profile.erase(profile.begin() + half);  // the two equators coincide
    return Lathe(profile, segments, color, 89.0f);
}

MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, Color color) {
    const int n = std::max(3, minorSegments);
    std::vector<Vec2> profile;
    for (int i = 0; i <= n; ++i) {
        // Starts on the side nearest the axis and passes the bottom first, so the outer side is
        // climbed upward and normals face out of the tube.
        const float a = -kPi + 2 * kPi * i / n;
        profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a)});
    }
    // Copied because sine and cosine of -pi and pi can differ slightly; SplitProfile must see a
    // closed loop to smooth the seam.
    profile.back() = profile.front();
    // Five or more minor segments are smooth; three or four turn by 120 or 90 degrees and get hard
    // edges.
    return Lathe(profile, majorSegments, color, 89.0f);
}

}  // namespace sh::mesh
