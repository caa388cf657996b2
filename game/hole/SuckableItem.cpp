#include "game/hole/SuckableItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/hole/LevelPhysics.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

std::vector<SuckableItem*> SuckableItem::_instances;

SuckableItem::SuckableItem(const SuckableItem& other)
    : Behaviour(other), collider_(other.collider_), mass_(other.mass_), configured_(other.configured_) {}

SuckableItem::~SuckableItem() {
    std::erase(_instances, this);
}

void SuckableItem::Configure(const Collider& collider, float mass) {
    collider_ = collider;
    mass_ = mass > 0 ? mass : 1;
    configured_ = true;
    if (isActiveAndEnabled() && body_ == kNoBody) CreateBody();
}

void SuckableItem::SetShape(const Collider& collider) {
    collider_ = collider;
    if (body_ != kNoBody && LevelPhysics::instance)
        LevelPhysics::instance->physics().SetCollider(body_, collider);
}

void SuckableItem::Awake() {
    weapon_ = gameObject()->GetComponentInChildren<Weapon>(true);
}

void SuckableItem::CreateBody() {
    LevelPhysics* physics = LevelPhysics::instance;
    if (!physics || !configured_) return;
    BodyDesc desc;
    // Static while it lies there: the world leaves it out of every per-step loop until the hole
    // frees it.
    desc.type = BodyType::Static;
    desc.collider = collider_;
    desc.position = transform()->position();
    desc.rotation = transform()->rotation();
    desc.mass = mass_;
    desc.friction = 0.6f;
    desc.angularDamping = 0.1f;
    desc.layer = LevelPhysics::kDefaultLayer;
    body_ = physics->CreateBody(desc, gameObject());
}

void SuckableItem::OnEnable() {
    if (body_ == kNoBody)
        CreateBody();
    else if (LevelPhysics::instance)
        LevelPhysics::instance->physics().SetEnabled(body_, true);
    _instances.push_back(this);
}

void SuckableItem::OnDisable() {
    std::erase(_instances, this);
    if (body_ != kNoBody && LevelPhysics::instance)
        LevelPhysics::instance->physics().SetEnabled(body_, false);
}

void SuckableItem::OnDestroy() {
    std::erase(_instances, this);
    if (LevelPhysics::instance) LevelPhysics::instance->DestroyBody(body_);
    body_ = kNoBody;
}

Vec3 SuckableItem::BodyPosition() const {
    if (body_ != kNoBody && LevelPhysics::instance)
        return LevelPhysics::instance->physics().GetPosition(body_);
    return transform()->position();
}

void SuckableItem::SetPhysicsEnabled() {
    if (physicsEnabled_) return;
    physicsEnabled_ = true;
    gameObject()->SetLayer(LevelPhysics::kFallingLayer);
    LevelPhysics* physics = LevelPhysics::instance;
    if (!physics || body_ == kNoBody) return;
    PhysicsWorld& w = physics->physics();
    w.SetLayer(body_, LevelPhysics::kFallingLayer);
    w.SetBodyType(body_, BodyType::Dynamic);
    w.WakeUp(body_);
    physics->SetSynced(body_, true);
}

void SuckableItem::DisableItem() {
    gameObject()->SetTag("Object");
    LevelPhysics* physics = LevelPhysics::instance;
    if (!physics || body_ == kNoBody) return;
    PhysicsWorld& w = physics->physics();
    w.SetBodyType(body_, BodyType::Kinematic);
    w.SetEnabled(body_, false);
    physics->SetSynced(body_, false);
}

}  // namespace sh::game
