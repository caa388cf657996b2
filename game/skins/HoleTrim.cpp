/*
 * Makes the particle emitter that decorates a skin's rim and keeps it fitted to the hole.
 * BuildTrimTemplate turns the look's trim into particle settings and puts the emitter and a
 * HoleTrim on one object; HoleTrim then rereads the radius in LateUpdate and writes ring and
 * particle size into the emitter's settings.
 */
#include "game/skins/HoleTrim.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/ParticleSystem.h"

namespace sh::game {

void HoleTrim::LateUpdate() {
    auto* fx = gameObject()->GetComponent<ParticleSystem>();
    // Calling an empty std::function throws, so an unset `radius` leaves the emitter as it is.
    if (!fx || !radius) return;
    const float r = radius();
    fx->settings().shape.radius = r * 1.08f;
    // Sizes grow more slowly than the ring: radius 1 gives 0.20 to 0.32, radius 2 gives 0.28 to
    // 0.44.
    fx->settings().startSize = {0.12f + 0.08f * r, 0.2f + 0.12f * r};
}

namespace {

ParticleSettings TrimSettings(const HoleSkinLook& look) {
    ParticleSettings s;
    s.duration = 2;
    s.looping = true;
    s.playOnAwake = true;
    s.maxParticles = 120;
    s.rateOverTime = 22;
    s.startLifetime = {0.7f, 1.2f};
    s.startSpeed = {0.3f, 0.8f};
    // This size and the shape radius below are starting values; HoleTrim overwrites both once it
    // runs.
    s.startSize = {0.1f, 0.18f};
    s.shape.type = EmitterShape::Cone;
    s.shape.radius = 1;
    s.shape.angle = 8;
    s.shape.fromSurface = true;
    // Particles already emitted stay behind in the world when the hole moves on.
    s.simulationSpace = SimulationSpace::World;
    const Color c = look.trimColor;
    s.startColor = ColorRange(c, Lerp(c, Color::White(), 0.5f));
    const Color gone{1, 1, 1, 0};  // fade the alpha only, so the colour never darkens on the way out
    s.colorOverLifetime = {{0, gone}, {0.15f, Color::White()}, {0.7f, Color::White()}, {1, gone}};
    // The cases change only what differs from the settings above. Snow has the most alive, about
    // 28 * 1.8 = 50, well under the limit of 120.
    switch (look.trim) {
        case SkinTrim::Sparkle:
            s.angularVelocity = {-180, 180};
            s.startSpeed = {0.5f, 1.1f};
            break;
        case SkinTrim::Embers:
            s.startSpeed = {0.8f, 1.6f};
            // Negative gravity lifts the embers, whereas the petals' small positive value slows
            // their rise.
            s.gravityModifier = -0.05f;
            s.startColor = ColorRange(c, Color::Hex(0xFFE03C));
            break;
        case SkinTrim::Bubbles:
            s.rateOverTime = 14;
            s.startSpeed = {0.2f, 0.5f};
            s.startLifetime = {1.0f, 1.6f};
            break;
        case SkinTrim::Petals:
            s.angularVelocity = {-90, 90};
            s.startRotation = {0, 360};
            s.gravityModifier = 0.02f;
            break;
        case SkinTrim::Snow:
            s.rateOverTime = 28;
            s.startSpeed = {0.15f, 0.4f};
            s.startLifetime = {1.2f, 1.8f};
            break;
        case SkinTrim::None:
            break;
    }
    return s;
}

}  // namespace

GameObject* BuildTrimTemplate(World& world, Transform* holder, const HoleSkinLook& look, std::function<float()> radius) {
    if (look.trim == SkinTrim::None) return nullptr;
    GameObject* t = world.Create("SkinTrim", holder);
    // Rising from the ground plane: the cone points up (+Y) from a ring on the rim.
    t->AddComponent<ParticleSystem>(TrimSettings(look));
    t->AddComponent<HoleTrim>()->radius = std::move(radius);
    return t;
}

}  // namespace sh::game
