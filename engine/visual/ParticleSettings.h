#pragma once
// What a particle system emits and how its particles move, change and look.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/visual/Gradient.h"

namespace sh {

enum class EmitterShape {
    Point,   // from the shape's origin in every direction
    Sphere,  // inside the sphere (or on it with fromSurface), outward from its centre
    Cone,    // from a disc of `radius`, opening by `angle` around the shape's +Y (up)
    Box,     // inside `boxSize`, along the shape's +Y
};

struct ShapeSettings {
    EmitterShape type = EmitterShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half angle, degrees
    Vec3 boxSize{1, 1, 1};
    bool fromSurface = false;
    // Placement of the shape in the system's local space.
    Vec3 position;
    Vec3 rotation;  // Euler degrees
};

// `count` particles at `time` s into each loop, repeated `cycles` times `interval` apart.
struct Burst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    float probability = 1.0f;
};

enum class SimulationSpace {
    Local,  // particles move with the system's Transform
    World,  // particles stay where they were emitted
};

enum class ParticleRenderMode {
    Billboard,  // camera-facing quads, spun in the view plane
    Mesh,       // `mesh` per particle, spun in 3D (confetti rectangles)
};

struct ParticleSettings {
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    int maxParticles = 1000;
    // 0 takes one from the component (stable for the same scene), so twin systems differ.
    uint32_t seed = 0;

    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};    // degrees
    FloatRange angularVelocity{0.0f};  // degrees per second
    ColorRange startColor;

    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    float drag = 0.0f;             // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;

    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    ShapeSettings shape;

    ColorGradient colorOverLifetime;  // multiplies the start colour; empty = white
    Curve sizeOverLifetime;           // multiplies the start size; empty = 1

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<const MeshData> mesh;  // for ParticleRenderMode::Mesh
    // Or the mesh made when the particles are first drawn (then kept in `mesh`).
    std::function<std::shared_ptr<const MeshData>()> meshMaker;
    // Null draws with an unlit, blended, double-sided default.
    std::shared_ptr<Material> material;
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    Quat rotation;  // mesh particles
    Vec3 spinAxis{0, 0, 1};
    float angle = 0;         // billboard spin, degrees
    float angularSpeed = 0;  // degrees per second
    float startSize = 1, size = 1;
    Color startColor = Color::White(), color = Color::White();
    float age = 0, lifetime = 1;
    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

}  // namespace sh
