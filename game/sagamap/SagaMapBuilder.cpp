/*
 * Builds the island map's object tree in code and returns the handler that runs it. BuildSagaMap
 * creates the handler, fills in its materials, then packs the world, the template holder and the
 * remaining shared materials into a Ctx that the helpers draw from. The camera and the interface
 * are made at once, while islands, platforms and nodes become factory functions stored on the
 * handler, building a new copy under whatever parent they are given. The handler's materials must
 * be set before a helper runs, because the helpers read them at the moment of drawing.
 */
#include "game/sagamap/SagaMapBuilder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMap3DInput.h"
#include "game/sagamap/SagaMap3DIsland.h"
#include "game/sagamap/SagaMap3DNode.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// The map stands away from the level, off to the side, seen only by its own camera.
constexpr Vec3 kMapOrigin{400, 0, 0};
// Platforms are this wide along x; the three sizes below are their depths along z.
constexpr float kPlatformWidth = 7.0f;
constexpr float kNodeSize = 4.6f;
constexpr float kStartEdgeSize = 3.6f;
constexpr float kEndEdgeSize = 6.4f;
// The planks, rails and water blend are sized from this too, and BuildSagaMap copies it to the
// handler, so bridge and gap change together.
constexpr float kBridgeLength = 7.0f;  // the handler's distance between islands

// Each call makes a separate material, even for an equal colour. Parts that should change together
// must share one pointer.
std::shared_ptr<Material> Mat(Color c, const char* name, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    m->lit = lit;
    return m;
}

// For flat marks laid over the ground: unlit, blended with what is below, and neither casting nor
// receiving shadows.
std::shared_ptr<Material> Clear(Color c, const char* name) {
    auto m = Mat(c, name, false);
    m->blend = BlendMode::Transparent;
    m->castShadows = false;
    m->receiveShadows = false;
    return m;
}

// Owns neither the world, the template holder nor the handler, so the factories that keep a copy
// must not run after those are gone. The materials are shared pointers: a copied context still
// refers to the same ones.
struct Ctx {
    World& w;
    Transform* templates;
    // False when running headless; Draw then makes the object and its renderer but gives it no
    // mesh.
    bool meshes;
    SagaMap3DHandler* h;
    std::shared_ptr<Material> sand, white, dark, gold, wood, steel, glow, zone, cover, water, leaf, trunk, bush, stone,
        crate, barrel, canvasMat, flower;
};

// The visible mesh parts of the map are made through here. Position and rotation are local to the
// parent. The renderer exists with or without meshes, so callers can store the returned pointer
// and hide its object in both cases.
MeshRenderer* Draw(Ctx& c, Transform* parent, const char* name, MeshData data, std::shared_ptr<Material> mat,
                   Vec3 at = {}, Vec3 rot = {}) {
    GameObject* o = c.w.Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles(rot);
    auto* r = o->AddComponent<MeshRenderer>();
    if (c.meshes) r->SetMesh(std::make_shared<const MeshData>(std::move(data)));
    r->SetSharedMaterial(std::move(mat));
    return r;
}

Transform* Empty(Ctx& c, Transform* parent, const char* name, Vec3 at = {}) {
    GameObject* o = c.w.Create(name, parent);
    o->transform()->SetLocalPosition(at);
    return o->transform();
}

MeshData StarMesh(float radius, float depth) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees, so the first corner is a point facing straight up; the next, a
        // notch, is at 126 degrees.
        const float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        outline.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return mesh::Extrude(outline, depth, depth * 0.3f);
}

// A box whose near face sits at z = 0 and far face at z = length (so scaling z grows it out).
MeshData Strip(Vec3 size) {
    MeshData box = mesh::Box(size);
    // The part holds only a pointer to the local box, so the box has to live until Merge has
    // returned.
    mesh::MeshPart part{&box, Mat4::Translation({0, 0, size.z * 0.5f})};
    return mesh::Merge(std::span<const mesh::MeshPart>(&part, 1));
}

// A rectangle frame lying flat: the territory border.
MeshData Frame(float width, float depth, float thickness) {
    // The bars run the full depth and width and overlap in the corners. They are shifted by half
    // their thickness to keep the outer edge exact: width 6.9 and thickness 0.22 put the side bars
    // at x = 3.34 either way, ending at 3.45.
    MeshData side = mesh::Box({thickness, 0.06f, depth});
    MeshData end = mesh::Box({width, 0.06f, thickness});
    const mesh::MeshPart parts[] = {
        {&side, Mat4::Translation({-(width - thickness) * 0.5f, 0, 0})},
        {&side, Mat4::Translation({(width - thickness) * 0.5f, 0, 0})},
        {&end, Mat4::Translation({0, 0, -(depth - thickness) * 0.5f})},
        {&end, Mat4::Translation({0, 0, (depth - thickness) * 0.5f})},
    };
    return mesh::Merge(parts);
}

// The top of a platform: checkered tiles in two tones, which the platform material colours
// (grass for the textured look, or the occupied blue or green).
MeshData GrassTop(float width, float depth, Color a, Color b) {
    // Four columns, and rows about 1.6 deep but never fewer than two. Depth 3.6 gives 2 rows, 4.6
    // gives 3 and 6.4 gives 4.
    const int nx = 4, nz = std::max(2, static_cast<int>(std::round(depth / 1.6f)));
    // Each tile is 0.04 smaller than its cell, which leaves a thin groove between neighbours.
    MeshData tile = mesh::RoundedBox({width / nx - 0.04f, 0.5f, depth / nz - 0.04f}, 0.12f, 2);
    std::vector<mesh::MeshPart> parts;
    // Tiles are centred in their cells and the grid is centred on the origin: a width of 7 puts
    // the columns at x = -2.625, -0.875, 0.875 and 2.625. The tone alternates with i + j, so tiles
    // that share a side differ. All parts point at the one tile mesh.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            parts.push_back({&tile,
                             Mat4::Translation({(static_cast<float>(i) + 0.5f) * width / nx - width * 0.5f, 0,
                                                (static_cast<float>(j) + 0.5f) * depth / nz - depth * 0.5f}),
                             (i + j) % 2 == 0 ? a : b});
    return mesh::Merge(parts);
}

// One platform: the rock under it, the top, the territory border and cover, the decoration
// point.
SagaMap3DNode* Platform(Ctx& c, Transform* parent, const char* name, float size, bool startEdge) {
    // LevelNode and EndEdge start from this same platform and add their own parts to the node it
    // returns.
    GameObject* go = c.w.Create(name, parent);
    auto* node = go->AddComponent<SagaMap3DNode>();
    node->_nodeSize = size;
    node->handler = c.h;
    node->_xOffset = {0, 0};
    Transform* t = go->transform();
    // Rock and beach are 0.02 longer than the platform, so they overlap slightly when platforms
    // are laid end to end. The rock spans y = -2.95 to -0.35 and the beach -0.7 to -0.2, leaving
    // no gap up to the tiles.
    Draw(c, t, "Rock", mesh::RoundedBox({kPlatformWidth + 0.8f, 2.6f, size + 0.02f}, 0.5f, 2), c.h->_islandBaseMat,
         {0, -1.65f, 0});
    Draw(c, t, "Beach", mesh::RoundedBox({kPlatformWidth + 0.4f, 0.5f, size + 0.02f}, 0.2f, 2), c.sand,
         {0, -0.45f, 0});
    // The tiles are 0.5 thick and centred at -0.25, so their tops lie at y = 0. The heights of
    // everything placed on a platform are measured from there.
    node->renderer = Draw(c, t, "Platform",
                          GrassTop(kPlatformWidth, size, Color::White(), Color(0.86f, 0.9f, 0.86f, 1)),
                          c.h->_texturedPlatform, {0, -0.25f, 0});
    // The border reaches from y = 0 to 0.06 and the cover lies at 0.04. That keeps the cover clear
    // of the tile tops, where equal heights would flicker, and lets the border stand out above it.
    node->_zoneSprite = Draw(c, t, "Zone", Frame(kPlatformWidth - 0.1f, size - 0.1f, 0.22f), c.zone, {0, 0.03f, 0});
    node->_overlaySprite = Draw(c, t, "Overlay", mesh::Plane({kPlatformWidth - 0.1f, size - 0.1f}), c.cover,
                                {0, 0.04f, 0});
    // A default place near the right edge; LevelNode moves it to suit its pedestal.
    node->_bgItemSpawnPoint = Empty(c, t, "BgItemPoint", {2.45f, 0, 0});
    if (startEdge) {
        // The gate at the island's near shore, where the way in arrives.
        GameObject* dock = c.w.Create("Gate", t);
        // The near shore is at negative z. For the start section's depth of 3.6 the gate stands at
        // z = -1.35, 0.45 in from the edge.
        const float z0 = -(size * 0.5f) + 0.45f;
        for (float x : {-1.7f, 1.7f}) {
            Draw(c, dock->transform(), "Post", mesh::Cylinder(0.16f, 2.4f, 10), c.wood, {x, 1.2f, z0});
            Draw(c, dock->transform(), "Cap", mesh::Sphere(0.24f, 10, 8), c.gold, {x, 2.45f, z0});
        }
        Draw(c, dock->transform(), "Beam", mesh::RoundedBox({3.9f, 0.42f, 0.3f}, 0.1f, 2), c.wood, {0, 2.1f, z0});
        Draw(c, dock->transform(), "Flag", mesh::Box({0.9f, 0.5f, 0.05f}), Mat(Color::Hex(0xFF5A4E), "Flag"),
             {0, 2.65f, z0});
        // The gate is built with the platform but starts hidden; the node keeps the pointer
        // through which it can be shown.
        node->_dummyPlatform = dock;
        dock->SetActive(false);
    }
    return node;
}

SagaMap3DStar* Star(Ctx& c, Transform* parent, const char* name, Vec3 at, float radius) {
    // The tilt of 57 degrees equals the camera's pitch, so the star's flat face is turned to the
    // viewer. Change it together with the camera and the lock's star icon.
    MeshRenderer* r = Draw(c, parent, name, StarMesh(radius, 0.16f), c.h->inactiveStarMat, at, {57, 0, 0});
    auto* star = r->gameObject()->AddComponent<SagaMap3DStar>();
    star->renderer = r;
    star->handler = c.h;
    return star;
}

// A level node: its platform and, on it, the pedestal with the state marks, the level number,
// the stars, the boss figure's place, the bonus gift and the link to the next node.
SagaMap3DNode* LevelNode(Ctx& c, Transform* parent, float side) {
    // The side argument is the pedestal's x offset from the middle of the platform: 0, -1.25 or
    // 1.25 in the factories below.
    SagaMap3DNode* node = Platform(c, parent, "Node", kNodeSize, false);
    node->_xOffset = {-0.35f, 0.35f};
    // The decoration goes on the side away from the pedestal. A middle node, with side 0, gets it
    // on the right.
    node->_bgItemSpawnPoint->SetLocalPosition({side <= 0 ? 2.5f : -2.5f, 0, 0.4f});
    Transform* t = node->transform();
    GameObject* rgo = c.w.Create("References", t);
    // Only what hangs under this object shifts with the side. The platform and the link are
    // children of the node itself and stay centred.
    rgo->transform()->SetLocalPosition({side, 0, 0});
    auto* refs = rgo->AddComponent<SagaMap3DNodeReferences>();
    refs->handler = c.h;
    refs->transform_ = rgo->transform();
    node->_nodeReferences = refs;
    Transform* r = rgo->transform();
    // The ring's inner radius of 1.35 is just wider than the pedestal's 1.3, so the glow lies on
    // the ground around its foot.
    refs->_activeNodeGlow = Draw(c, r, "Glow", mesh::Annulus(1.35f, 2.3f, 40), c.glow, {0, 0.06f, 0})->gameObject();
    refs->_activeNodeGlow->SetActive(false);
    Draw(c, r, "Pedestal", mesh::Cylinder(1.3f, 0.55f, 28), c.h->_nodeBaseMat, {0, 0.27f, 0});
    // Reaches up to y = 0.68, the height at which the boss point is set below.
    Draw(c, r, "Top", mesh::Cylinder(1.08f, 0.16f, 28), c.h->_nodeInactiveMat, {0, 0.6f, 0});
    // A mark is a little wider and taller than the plain top (radius 1.1 against 1.08, reaching y
    // = 0.72 against 0.68), so showing one covers the top without having to hide it. All marks
    // start hidden.
    auto mark = [&](const char* name, std::shared_ptr<Material> m) {
        GameObject* g = Draw(c, r, name, mesh::Cylinder(1.1f, 0.2f, 28), std::move(m), {0, 0.62f, 0})->gameObject();
        g->SetActive(false);
        return g;
    };
    refs->_activeNodeIndicator = mark("ActiveMark", c.h->_nodeActiveMat);
    // A child of the active mark, so it appears and disappears with it. Its offset of -0.5 is from
    // the mark's own height and puts it at y = 0.12, near the pedestal's foot.
    Draw(c, refs->_activeNodeIndicator->transform(), "Ring", mesh::Torus(1.5f, 0.12f, 32, 8), c.h->_nodeActiveMat,
         {0, -0.5f, 0});
    refs->_availableNodeIndicator = mark("AvailableMark", c.h->_nodeAvailableMat);
    refs->_clearedNodeIndicator = mark("ClearedMark", c.h->_nodeClearedMat);
    auto* label = c.w.Create("LevelNumber", r)->AddComponent<TextMesh>();
    // Negative z is the side the camera looks from, so the number stands at the pedestal's front.
    label->gameObject()->transform()->SetLocalPosition({0, 1.05f, -1.25f});
    label->fontSize = 84;
    label->characterSize = 0.013f;
    label->outlineWidth = 7;
    refs->_levelNumberText = label;
    GameObject* holder = c.w.Create("Stars", r);
    holder->transform()->SetLocalPosition({0, 2.45f, 0.2f});
    // Stars sit at x = -0.95, 0 and 0.95 with the middle one raised by 0.28. They are added in
    // that order, so index 0 in the list is the leftmost.
    for (int i = 0; i < 3; ++i)
        refs->_stars.push_back(Star(c, holder->transform(), ("Star_" + std::to_string(i)).c_str(),
                                    {(static_cast<float>(i) - 1) * 0.95f, i == 1 ? 0.28f : 0.0f, 0}, 0.48f));
    holder->SetActive(false);
    refs->_starHolder = holder;
    refs->_bossSpawnPoint = Empty(c, r, "BossPoint", {0, 0.68f, 0});
    // Whatever is parented to this point with its local scale kept is shrunk to 0.42 of its size.
    refs->_bossSpawnPoint->SetLocalScale({0.42f, 0.42f, 0.42f});
    // The spawn point is also the visuals object, so switching it off hides any figure placed
    // under it.
    refs->_bossVisuals = refs->_bossSpawnPoint->gameObject();
    refs->_bossVisuals->SetActive(false);
    GameObject* sil = c.w.Create("Silhouette", r);
    sil->transform()->SetLocalPosition({0, 2.1f, 0});
    auto* sprite = sil->AddComponent<SpriteRenderer>();
    sprite->size = {1.9f, 1.9f};
    // Nearly black and slightly see-through, so a picture given to this sprite appears as a dark
    // shape. Only size and tint are set here.
    sprite->color = Color(0.08f, 0.08f, 0.16f, 0.85f);
    sil->SetActive(false);
    refs->_bossSprite.push_back(sprite);
    GameObject* gift = c.w.Create("BonusGift", r);
    gift->transform()->SetLocalPosition({0, 0.7f, 0});
    Draw(c, gift->transform(), "Box", mesh::RoundedBox({1.1f, 0.9f, 1.1f}, 0.1f, 2), Mat(Color::Hex(0xA45CFF), "Gift"),
         {0, 0.45f, 0});
    // The ribbons are 0.06 longer than the box and end 0.02 above it. At equal size their faces
    // would coincide with the box's and flicker.
    Draw(c, gift->transform(), "RibbonA", mesh::Box({1.16f, 0.92f, 0.22f}), c.gold, {0, 0.46f, 0});
    Draw(c, gift->transform(), "RibbonB", mesh::Box({0.22f, 0.92f, 1.16f}), c.gold, {0, 0.46f, 0});
    Draw(c, gift->transform(), "Bow", mesh::Torus(0.22f, 0.08f, 12, 6), c.gold, {0, 0.98f, 0}, {90, 0, 0});
    gift->SetActive(false);
    refs->_bonusItemVisuals = gift;
    // The star the reward flies into the lock.
    refs->_flyingStar = Draw(c, c.templates, "FlyingStarTemplate", StarMesh(0.5f, 0.18f), c.h->activeStarMat)->transform();
    // The link to the next node, laid by the island.
    GameObject* link = c.w.Create("Link", t);
    // Both strips are one unit long and begin at z = 0, so a z scale of 3 makes a link 3 long that
    // still starts at the node. The active strip is narrower and 0.04 higher, which leaves the
    // inactive one visible as a rim along both sides.
    auto* nl = link->AddComponent<SagaMap3DNodeLink>();
    nl->_inactiveLink = Draw(c, link->transform(), "Inactive", Strip({0.5f, 0.1f, 1}), c.h->_nodeLinkInactiveMat)->transform();
    nl->_activeLink = Draw(c, link->transform(), "Active", Strip({0.34f, 0.1f, 1}), c.h->_nodeLinkActiveMat,
                           {0, 0.04f, 0})->transform();
    refs->_nodeLink = nl;
    return node;
}

// The island's far edge: its platform with the star lock and the bridge to the next island.
SagaMap3DNode* EndEdge(Ctx& c, Transform* parent) {
    SagaMap3DNode* node = Platform(c, parent, "EndSection", kEndEdgeSize, false);
    Transform* t = node->transform();
    GameObject* lgo = c.w.Create("IslandLock", t);
    auto* lock = lgo->AddComponent<SagaMap3DIslandLock>();
    lock->handler = c.h;
    // The lock also gets the transform of the platform it stands on, not just its own.
    lock->_endPlatform = t;
    GameObject* container = c.w.Create("Lock", lgo->transform());
    container->transform()->SetLocalPosition({0, 0, 0.6f});
    Transform* ct = container->transform();
    // A part that should dissolve with the lock has to pass through here, which sets the starting
    // values and adds it to the lock's list. The star icon and the text are not in that list.
    auto dissolve = [&](MeshRenderer* r) {
        Material* m = r->material();
        m->SetFloat(Material::kDissolveValue, 0);
        m->SetFloat(Material::kDissolveScale, 3);
        m->SetColor(Material::kEdgeColor, Color::Hex(0xFFE58A));
        lock->_lockDissolvableRenderers.push_back(r);
    };
    dissolve(Draw(c, ct, "Body", mesh::RoundedBox({2.6f, 2.1f, 0.9f}, 0.3f, 3), c.gold, {0, 1.45f, 0}));
    // Centred at y = 2.55, just over the body's top at 2.5, so the lower half of the ring is sunk
    // in the body and only an arch shows.
    dissolve(Draw(c, ct, "Shackle", mesh::Torus(0.85f, 0.22f, 28, 10), c.steel, {0, 2.55f, 0}, {90, 0, 0}));
    // Turned to lie along z and reaching to z = -0.52, so it stands 0.07 out of the body's front
    // face at -0.45.
    dissolve(Draw(c, ct, "Keyhole", mesh::Cylinder(0.22f, 0.2f, 14), c.dark, {0, 1.6f, -0.42f}, {90, 0, 0}));
    GameObject* stars = c.w.Create("LockStars", ct);
    stars->transform()->SetLocalPosition({0, 3.9f, 0});
    // One object serves as both the parent of the star display and the target.
    lock->_starParent = stars->transform();
    lock->_starTarget = stars->transform();
    MeshRenderer* icon = Draw(c, stars->transform(), "StarIcon", StarMesh(0.55f, 0.18f), c.h->activeStarMat, {-1.25f, 0, 0},
                              {57, 0, 0});
    lock->_starSprite = icon->transform();
    auto* text = c.w.Create("StarsText", stars->transform())->AddComponent<TextMesh>();
    text->gameObject()->transform()->SetLocalPosition({0.55f, 0, 0});
    text->fontSize = 96;
    text->characterSize = 0.013f;
    text->outlineWidth = 8;
    text->SetText("0/0");
    lock->_starsText = text;
    lock->_lockContainer = container;
    // The bridge: planks on two rails, rolled out from the island's edge.
    GameObject* bridge = c.w.Create("Bridge", lgo->transform());
    // Starts 0.2 inside the platform's far edge, at z = 3.0. The parts extend from this origin
    // towards positive z, so scaling the bridge in z grows it from the island outwards.
    bridge->transform()->SetLocalPosition({0, 0.05f, kEndEdgeSize * 0.5f - 0.2f});
    Transform* bt = bridge->transform();
    // Twelve planks, 7.4 / 12 = 0.617 apart and 0.48 deep, leave gaps of about 0.14. The last is
    // centred at 7.08 and ends at 7.32, just past the 7.2 needed to reach the next island. Odd
    // planks share the wood material; even ones get a new lighter one each.
    for (int i = 0; i < 12; ++i)
        Draw(c, bt, "Plank", mesh::Box({2.6f, 0.16f, 0.48f}), i % 2 ? c.wood : Mat(Color::Hex(0xB07A45), "Plank"),
             {0, 0, 0.3f + static_cast<float>(i) * (kBridgeLength + 0.4f) / 12.0f});
    // The rails are 7.6 long, reaching 0.4 past the next island's edge.
    for (float x : {-1.25f, 1.25f})
        Draw(c, bt, "Rail", Strip({0.14f, 0.14f, kBridgeLength + 0.6f}), c.wood, {x, 0.5f, 0});
    bridge->SetActive(false);
    lock->_bridge = bridge;
    // The water from this island to the next, blending their colours.
    MeshRenderer* blend = Draw(c, lgo->transform(), "WaterBlend", mesh::Plane({90, kBridgeLength + 2}), c.water,
                               {0, -3, kEndEdgeSize * 0.5f + kBridgeLength * 0.5f}, {0, 180, 0});
    // The plane is two units longer than the gap and centred on it, so it runs one unit under the
    // islands at both ends.
    lock->_waterBlend = {blend->transform(), blend};
    // Carries water 60 units on from the island's far edge. It lies 0.02 below the blend, so the
    // two do not flicker if shown together, and it starts hidden.
    MeshRenderer* dummy = Draw(c, lgo->transform(), "DummyWater", mesh::Plane({90, 60}), c.water,
                               {0, -3.02f, kEndEdgeSize * 0.5f + 30}, {0, 180, 0});
    dummy->gameObject()->SetActive(false);
    lock->_dummyWater = {dummy->transform(), dummy};
    return node;
}

// Decorations, three sets the islands take in turn: a beach, an army camp, a pine wood.
Transform* Decoration(Ctx& c, const char* name, const std::function<void(Transform*)>& build) {
    // The finished object stays under the template holder as an original to copy from, and its
    // transform is what goes into the decoration lists.
    GameObject* go = c.w.Create(name, c.templates);
    build(go->transform());
    return go->transform();
}

std::vector<BgItems> Decorations(Ctx& c) {
    // The build functions capture the context by reference, which holds because Decoration runs
    // them before it returns.
    auto palm = Decoration(c, "Palm", [&](Transform* t) {
        Draw(c, t, "Trunk", mesh::Cylinder(0.16f, 2.6f, 8), c.trunk, {0, 1.3f, 0}, {0, 0, 6});
        // Five leaves turned in steps of 72 degrees make a full circle. They share one centre at
        // the trunk's top and have the same tilt.
        for (int i = 0; i < 5; ++i)
            Draw(c, t, "Leaf", mesh::Box({1.5f, 0.08f, 0.45f}), c.leaf, {0.12f, 2.6f, 0},
                 {0, static_cast<float>(i) * 72.0f, -22});
        Draw(c, t, "Coconut", mesh::Sphere(0.18f, 8, 6), c.trunk, {0.1f, 2.45f, 0.12f});
    });
    auto bush = Decoration(c, "Bush", [&](Transform* t) {
        Draw(c, t, "A", mesh::Sphere(0.6f, 10, 8), c.bush, {0, 0.4f, 0});
        Draw(c, t, "B", mesh::Sphere(0.45f, 10, 8), c.bush, {0.55f, 0.3f, 0.2f});
        Draw(c, t, "C", mesh::Sphere(0.4f, 10, 8), c.flower, {-0.4f, 0.55f, -0.1f});
    });
    auto rocks = Decoration(c, "Rocks", [&](Transform* t) {
        Draw(c, t, "A", mesh::Sphere(0.55f, 7, 5), c.stone, {0, 0.25f, 0}, {10, 20, 0});
        Draw(c, t, "B", mesh::Sphere(0.35f, 7, 5), c.stone, {0.6f, 0.15f, 0.3f});
    });
    auto crates = Decoration(c, "Crates", [&](Transform* t) {
        Draw(c, t, "A", mesh::Box({0.9f, 0.9f, 0.9f}), c.crate, {0, 0.45f, 0}, {0, 15, 0});
        Draw(c, t, "B", mesh::Box({0.7f, 0.7f, 0.7f}), c.crate, {0.2f, 1.25f, 0.1f}, {0, -10, 0});
    });
    auto barrels = Decoration(c, "Barrels", [&](Transform* t) {
        Draw(c, t, "A", mesh::Cylinder(0.35f, 0.95f, 12), c.barrel, {0, 0.48f, 0});
        Draw(c, t, "B", mesh::Cylinder(0.35f, 0.95f, 12), c.barrel, {0.75f, 0.48f, 0.2f});
    });
    auto tent = Decoration(c, "Tent", [&](Transform* t) {
        // A cone with four sides is a pyramid; the turn of 45 degrees sets its flat sides, not its
        // corners, along the axes.
        Draw(c, t, "Roof", mesh::Cone(1.0f, 1.4f, 4), c.canvasMat, {0, 0.7f, 0}, {0, 45, 0});
    });
    auto pine = Decoration(c, "Pine", [&](Transform* t) {
        Draw(c, t, "Trunk", mesh::Cylinder(0.14f, 0.8f, 8), c.trunk, {0, 0.4f, 0});
        Draw(c, t, "Low", mesh::Cone(0.8f, 1.3f, 10), c.leaf, {0, 1.25f, 0});
        Draw(c, t, "High", mesh::Cone(0.55f, 1.0f, 10), c.leaf, {0, 1.95f, 0});
    });
    // The beach and pine sets point at the same bush and rocks originals, so a change to either
    // shows in both sets.
    return {BgItems{{palm, bush, rocks}}, BgItems{{crates, barrels, tent}}, BgItems{{pine, rocks, bush}}};
}

}  // namespace

// The order of steps matters: handler materials, then the context, then the factories that copy
// it. The map root and the panel are built fully and only then switched off, so the returned
// handler starts with a closed map.
SagaMap3DHandler* BuildSagaMap(World& w, Transform* canvas, Transform* templates, bool withMeshes) {
    // The handler stays awake; the map itself (islands and camera) shows only while open.
    GameObject* handlerGo = w.Create("SagaMap3DHandler");
    auto* h = handlerGo->AddComponent<SagaMap3DHandler>();
    GameObject* root = w.Create("SagaMap");
    // Islands and camera are children of this root and use local positions, so moving the origin
    // moves the whole map without other changes.
    root->transform()->SetPosition(kMapOrigin);
    h->withMeshes = withMeshes;
    h->_mapRoot = root;

    h->_islandBaseMat = Mat(Color::Hex(0x9C9C9C), "IslandBase");
    // The blue and green here match the platform materials further down in colour but are separate
    // objects, so recolouring one leaves the other as it was.
    h->_occupiedTerritoryBlueMat = Mat(Color::Hex(0x0062D4), "OccupiedBlue");
    h->_occupiedTerritoryGreenMat = Mat(Color::Hex(0x1E6C00), "OccupiedGreen");
    h->_nodeBaseMat = Mat(Color::Hex(0x00207B), "NodeBase");
    h->_nodeInactiveMat = Mat(Color::Hex(0x2B88CC), "NodeInactive");
    h->_nodeActiveMat = Mat(Color::Hex(0xC0140C), "NodeActive");
    h->_nodeAvailableMat = Mat(Color::Hex(0xC55D00), "NodeAvailable");
    h->_nodeClearedMat = Mat(Color::Hex(0x00AB01), "NodeCleared");
    h->_nodeLinkInactiveMat = Mat(Color::Hex(0x373737), "LinkInactive");
    h->_nodeLinkActiveMat = Mat(Color::Hex(0xCAB800), "LinkActive");
    h->_texturedPlatform = Mat(Color::Hex(0x80D65E), "TexturedPlatform");
    h->_texturedPlatform_StartPlatform = Mat(Color::Hex(0xA8DC72), "TexturedStartPlatform");
    h->_bluePlatform = Mat(Color::Hex(0x0062D4), "BluePlatform");
    h->_greenPlatform = Mat(Color::Hex(0x1E6C00), "GreenPlatform");
    h->activeStarMat = Mat(Color::Hex(0xFFC928), "StarLit");
    h->activeStarMat->emissive = Color(0.35f, 0.25f, 0.0f, 1);
    h->inactiveStarMat = Mat(Color::Hex(0x4A4F63), "StarUnlit");

    // The empty braces stand for the materials in the order they are declared. A material added to
    // Ctx stays null until it is assigned below, before the copy for the factories is made.
    Ctx c{w, templates, withMeshes, h, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    c.sand = Mat(Color::Hex(0xF2D49B), "Sand");
    c.white = Mat(Color::White(), "White");
    c.dark = Mat(Color::Hex(0x2A2233), "Dark");
    c.gold = Mat(Color::Hex(0xFFC43A), "LockGold");
    c.wood = Mat(Color::Hex(0x9A6637), "Wood");
    c.steel = Mat(Color::Hex(0xB9C2CF), "Steel");
    c.glow = Clear(Color(1.0f, 0.86f, 0.3f, 0.7f), "Glow");
    // Replaces the transparent blend set by Clear, so the glow brightens the ground instead of
    // covering it.
    c.glow->blend = BlendMode::Additive;
    c.zone = Clear(Color(1, 1, 1, 0.95f), "Territory");
    c.cover = Clear(Color(1, 1, 1, 0.3f), "TerritoryCover");
    c.water = Mat(Color::Hex(0x00A0FF), "Water", false);
    c.leaf = Mat(Color::Hex(0x2E9E4F), "Leaf");
    c.trunk = Mat(Color::Hex(0x8A5A33), "Trunk");
    c.bush = Mat(Color::Hex(0x45B84F), "Bush");
    c.stone = Mat(Color::Hex(0xA7A9B4), "Stone");
    c.crate = Mat(Color::Hex(0xC08A4C), "Crate");
    c.barrel = Mat(Color::Hex(0x5E7A3A), "Barrel");
    c.canvasMat = Mat(Color::Hex(0x7C8B4A), "TentCanvas");
    c.flower = Mat(Color::Hex(0xFF7BAC), "Flower");

    // The holder of the islands and the camera over them.
    GameObject* holder = w.Create("Islands", root->transform());
    h->_mapHolder = holder->transform();
    GameObject* camGo = w.Create("SagaMapCamera", root->transform());
    // From 23 up and 9 back, a pitch of 57 degrees meets the ground about 14.9 ahead, near z = 5.9
    // in the root's space. The stars' tilt relies on this pitch.
    camGo->transform()->SetLocalPosition({0, 23, -9});
    camGo->transform()->SetLocalEulerAngles({57, 0, 0});
    auto* cam = camGo->AddComponent<CameraComponent>();
    cam->fieldOfView = 55;
    cam->depth = 10;
    cam->farClip = 400;
    cam->backgroundColor = Color::Hex(0x5CC8FF);
    h->_sagaMapCamera = cam;
    // Sits on the handler's object, not under the map root, so closing the map does not switch
    // this component's object off.
    auto* input = handlerGo->AddComponent<SagaMap3DInput>();
    h->_mapInput = input;

    // The templates the islands are made from.
    using P = SagaMap3DHandler::SagaMap3DNodePosition;
    // The factories outlive this call, so they share a copy on the heap. It has to be taken after
    // the materials are assigned, since later changes to c would not reach it. Its pointer back to
    // the handler is a plain one, so storing the factories there makes no ownership loop.
    auto ctx = std::make_shared<Ctx>(c);
    // One entry for each position, and each call builds a new platform under the parent it is
    // given. Middle, left and right differ only in the pedestal's offset.
    h->_sagaMapNodeData = {
        {P::StartSection, [ctx](Transform* p) { return Platform(*ctx, p, "StartSection", kStartEdgeSize, true); }},
        {P::MiddleNode, [ctx](Transform* p) { return LevelNode(*ctx, p, 0); }},
        {P::LeftNode, [ctx](Transform* p) { return LevelNode(*ctx, p, -1.25f); }},
        {P::RightNode, [ctx](Transform* p) { return LevelNode(*ctx, p, 1.25f); }},
        {P::EndSection, [ctx](Transform* p) { return EndEdge(*ctx, p); }},
    };
    // Makes just the island object with its water; the platforms come from the node factories
    // above.
    h->sagaMap3dIslandTemplate = [ctx](Transform* parent) {
        GameObject* go = ctx->w.Create("Island", parent);
        auto* island = go->AddComponent<SagaMap3DIsland>();
        MeshRenderer* water = Draw(*ctx, go->transform(), "Water", mesh::Plane({90, 10}), ctx->water, {0, -3, 0},
                                   {0, 180, 0});
        island->_water = {water->transform(), water};
        // Covers the 60 units behind the island's origin, z = -60 to 0, as the far edge's hidden
        // plane covers those beyond it. It too lies 0.02 lower and starts hidden.
        MeshRenderer* dummy = Draw(*ctx, go->transform(), "DummyWater", mesh::Plane({90, 60}), ctx->water,
                                   {0, -3.02f, -30}, {0, 180, 0});
        dummy->gameObject()->SetActive(false);
        island->_dummyWater = {dummy->transform(), dummy};
        return island;
    };
    h->_bgItemsList = Decorations(c);
    h->_distanceBetweenIslands = kBridgeLength;

    // The interface over the map.
    GameObject* panel = UiRect(w, canvas, "SagaMapPanel", {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    // Fully transparent and stretched over the panel. It is made before the star total and the
    // button so that it lies under them.
    Image* blocker = UiPlainImage(w, panel->transform(), "TouchBlocker", Color(0, 0, 0, 0), {0, 0}, {0, 0});
    blocker->gameObject()->GetComponent<RectTransform>()->Stretch();
    h->_sagaMapTouchBlocker = blocker->gameObject();
    // Anchored to the middle of the top edge, 110 down; the play button is anchored to the bottom
    // edge, 190 up. Both keep their distance from the edge when the canvas changes height.
    Image* pill = UiPanel(w, panel->transform(), "StarsTotal", {0, -110}, {330, 120}, ButtonSkin::Panel, {0.5f, 1});
    UiIcon(w, pill->transform(), "Icon", "star", {-90, 0}, 84);
    Text* total = UiFittedLabel(w, pill->transform(), "Count", "0", 62, {40, 0}, {180, 90});
    ButtonParts play = UiButton(w, panel->transform(), "PlayButton", ButtonSkin::Green, {0, 190}, {520, 170}, {0.5f, 0});
    UiFittedLabel(w, play.root->transform(), "Label", "PLAY", 78, {0, 8}, {440, 120})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Play");
    // The listener holds a plain pointer, so it compares it with the current instance before using
    // it. A click that arrives when another handler has taken over does nothing.
    play.animator->_onClickEvents.AddListener(std::function<void()>([h] {
        if (SagaMap3DHandler::instance == h) h->PlayButtonClicked();
    }));
    // On the interface layer, so a press on the map's buttons is no press on the map; the
    // blocker under them only keeps presses from what lies beneath.
    SetLayerInTree(panel, Layers::UI);
    // Must follow the call that sets the whole panel's layer, which would otherwise put the
    // blocker back on the interface layer.
    blocker->gameObject()->SetLayer(0);
    h->_mapCanvas = panel;
    h->_playButton = play.root;
    h->starsTotalText = total;
    panel->SetActive(false);
    root->SetActive(false);
    return h;
}

}  // namespace sh::game
