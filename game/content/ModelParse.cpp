/*
 * Turns JSON descriptions into ModelPart and ModelDesc values. ParseModel walks the 'parts' list
 * and hands each entry to ParseModelPart, which throws BadEntry when a required value is absent or
 * out of range; ParseModel catches that per part, so a bad part costs only itself. The ctx string
 * grows on the way down, by part index or ".transform", so that log lines point at the exact place
 * in the data.
 */
#include "game/content/ModelParse.h"

#include <string>

#include "engine/core/Log.h"

namespace sh::game {

using namespace content_json;

namespace {

struct ShapeName {
    std::string_view name;
    PartShape shape;
};
// Names are compared exactly, case included: "roundedBox" is found, "roundedbox" ends as an
// unknown shape.
constexpr ShapeName kShapes[] = {
    {"box", PartShape::Box},     {"roundedBox", PartShape::RoundedBox}, {"cylinder", PartShape::Cylinder},
    {"cone", PartShape::Cone},   {"sphere", PartShape::Sphere},         {"capsule", PartShape::Capsule},
    {"torus", PartShape::Torus}, {"extrude", PartShape::Extrude},       {"lathe", PartShape::Lathe},
    {"star", PartShape::Star},
};

float Positive(const Json& j, const char* key) {
    const float v = RequireFloat(j, key);
    // Written as !(v > 0) rather than v <= 0 so that a NaN, which fails every ordering test, is
    // refused too.
    if (!(v > 0)) throw BadEntry(std::string("'") + key + "' must be above 0");
    return v;
}

}  // namespace

ModelPart ParseModelPart(const Json& j, std::string_view ctx) {
    if (!j.is_object()) throw BadEntry("a part must be an object");
    const auto shapeIt = j.find("shape");
    if (shapeIt == j.end() || !shapeIt->is_string()) throw BadEntry("'shape' is missing");
    const std::string shapeName = shapeIt->get<std::string>();
    ModelPart p;
    bool known = false;
    for (const ShapeName& s : kShapes)
        if (s.name == shapeName) {
            p.shape = s.shape;
            known = true;
        }
    if (!known) throw BadEntry("unknown shape \"" + shapeName + "\"");

    // Only the fields the chosen shape uses are read; the others keep ModelPart's defaults.
    switch (p.shape) {
        case PartShape::Box:
        case PartShape::RoundedBox: {
            // The fallback is out of range on purpose: when OptVec3 hands it back, the check below
            // rejects the part.
            const Vec3 size = OptVec3(j, "size", {-1, -1, -1}, ctx);
            if (!(size.x > 0 && size.y > 0 && size.z > 0)) throw BadEntry("'size' must be [x, y, z] above 0");
            p.size = size;
            if (p.shape == PartShape::RoundedBox) p.radius = Positive(j, "radius");
            break;
        }
        case PartShape::Cylinder:
        case PartShape::Cone:
        case PartShape::Capsule:
            p.radius = Positive(j, "radius");
            p.height = Positive(j, "height");
            break;
        case PartShape::Sphere:
            p.radius = Positive(j, "radius");
            break;
        case PartShape::Torus:
            p.radius = Positive(j, "radius");
            p.radius2 = Positive(j, "minor");
            break;
        case PartShape::Extrude:
            p.outline = RequirePoints(j, "outline", 3);
            p.height = Positive(j, "depth");
            p.bevel = OptFloat(j, "bevel", 0, ctx);
            break;
        case PartShape::Lathe:
            p.outline = RequirePoints(j, "profile", 2);
            break;
        case PartShape::Star:
            p.points = RequireInt(j, "points");
            // The model builder makes two outline corners per point, so this range means 4 to 64
            // corners.
            if (p.points < 2 || p.points > 32) throw BadEntry("'points' must be 2..32");
            p.radius = Positive(j, "radius");
            p.radius2 = Positive(j, "inner");
            p.height = Positive(j, "depth");
            p.bevel = OptFloat(j, "bevel", 0, ctx);
            break;
    }
    p.segments = OptInt(j, "segments", 0, ctx);
    // 0 is valid and leaves the count to the mesh builder's default for the shape.
    if (p.segments < 0 || p.segments > 96) throw BadEntry("'segments' must be 0..96");
    p.position = OptVec3(j, "at", {}, ctx);
    p.rotation = OptVec3(j, "rot", {}, ctx);
    p.scale = OptVec3(j, "scale", {1, 1, 1}, ctx, true);
    p.color = OptColor(j, "color", Color::White(), ctx);
    p.emissive = OptColorOrNone(j, "emissive", ctx);
    return p;
}

ModelDesc ParseModel(const Json& j, std::string_view ctx) {
    ModelDesc model;
    // A value that is not an object shares the warning below with a missing list.
    const auto it = j.is_object() ? j.find("parts") : j.end();
    if (it == j.end() || !it->is_array()) {
        Log::Warning(ctx, ": 'parts' must be a list");
        return model;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        // The index is the place in the JSON list, not in model.parts: after a skipped part 1,
        // part 2 lands in model.parts[1].
        const std::string partCtx = std::string(ctx) + ".parts[" + std::to_string(i) + "]";
        try {
            model.parts.push_back(ParseModelPart((*it)[i], partCtx));
        } catch (const BadEntry& e) {
            Log::Warning(partCtx, ": skipped: ", e.what());
        }
    }
    if (auto t = j.find("transform"); t != j.end() && t->is_object()) {
        const std::string tctx = std::string(ctx) + ".transform";
        model.position = OptVec3(*t, "at", {}, tctx);
        model.rotation = OptVec3(*t, "rot", {}, tctx);
        model.scale = OptVec3(*t, "scale", {1, 1, 1}, tctx, true);
    }
    return model;
}

}  // namespace sh::game
