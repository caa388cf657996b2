/*
 * Builds the object tree of the scrolling level map and wires it to a SagaMapHandler.
 * BuildFlatSagaMap makes the fixed parts: the scroll view, the sky, the bars, the buttons and the
 * touch blocker. The sections are not built there: the handler gets a factory that calls
 * BuildSection with a template, and that lays the track, decorations, lit paths, nodes and lock in
 * drawing order. Positions come from the template and are measured from a section's bottom centre,
 * so the containers in between must keep that origin.
 */
#include "game/flatsaga/FlatSagaBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/GameLayers.h"
#include "game/flatsaga/FlatSagaRules.h"
#include "game/flatsaga/SagaMapBgItem.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/flatsaga/SagaMapNode.h"
#include "game/flatsaga/SagaMapPathSection.h"
#include "game/flatsaga/SagaMapSectionLock.h"
#include "game/flatsaga/UiGradient.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/stars/StarData.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr float kWidth = 1080;
constexpr float kNodeSize = 150;
constexpr float kDotSpacing = 46;
// Also the one gap Dots passes to PathDots, so it serves as the base from which other gaps are
// measured.
constexpr float kDotGap = 96;  // clear of a node's rim
constexpr float kLockGap = 150;
constexpr Color kBase{0.58f, 0.64f, 0.80f, 1};
constexpr Color kCleared{0.36f, 0.80f, 0.30f, 1};
constexpr Color kAvailable{1.0f, 0.60f, 0.16f, 1};
constexpr Color kActive{1.0f, 0.84f, 0.18f, 1};
constexpr Color kLit{1.0f, 0.86f, 0.25f, 1};

void OnButtonLayer(GameObject* root) {
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    // A negative index means the layer name is not known, and the tree then keeps the layers it
    // has. The walk covers the children present at the time, so call it once the tree is complete.
    if (layer >= 0) SetLayerInTree(root, layer);
}

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

// An element anchored at the bottom centre of its parent, placed by its own centre.
GameObject* Placed(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
    return UiRect(w, parent, name, pos, size, {0.5f, 0});
}

Image* Dot(World& w, Transform* parent, const std::string& name, Vec2 pos, float size, Color color) {
    // A corner radius of half the size turns the square into a circle.
    Image* dot = UiPlainImage(w, parent, name, color, pos, {size, size}, size * 0.5f, {0.5f, 0});
    dot->raycastTarget = false;
    return dot;
}

Image* Picture(World& w, Transform* parent, const std::string& name, const std::string& sprite, Vec2 pos,
               float size, Color tint = Color::White()) {
    Image* image = UiIcon(w, parent, name, sprite, pos, size);
    image->color = tint;
    return image;
}

// The dots of a path from `a` to `b` (section space), `gapA`/`gapB` clear round each end.
void Dots(World& w, Transform* parent, Vec2 a, Vec2 b, float gapA, float gapB, float size, Color color, bool outlined,
          int& index) {
    const Vec2 d = b - a;
    const float length = d.Length();
    // Leaves out a path whose gaps use up its whole length. It also keeps the division below from
    // a zero length when both ends coincide.
    if (length <= gapA + gapB) return;
    const Vec2 dir = d * (1.0f / length);
    // PathDots keeps one gap at both ends, so each end is first moved by its difference from
    // kDotGap. With gaps 96 and 150 the start stays put and the far end moves 54 inwards; PathDots
    // leaves 96 more, which makes 150.
    for (Vec2 p : flatsaga::PathDots(a + dir * (gapA - kDotGap), b - dir * (gapB - kDotGap), kDotSpacing, kDotGap)) {
        // The caller's counter runs on over several paths, which keeps the dot names distinct
        // within a section.
        const std::string name = "Dot_" + std::to_string(index++);
        if (outlined) {
            // Added before the dot so that it lies beneath, showing as a ring 5 wide.
            Dot(w, parent, name + "_Rim", p, size + 10, style::kInk);
        }
        Dot(w, parent, name, p, size, color);
    }
}

SagaMapNode* BuildNode(World& w, Transform* section, int i, Vec2 pos) {
    ButtonParts b = UiButton(w, section, "Node_" + std::to_string(i + 1), ButtonSkin::Panel, pos, {kNodeSize, kNodeSize},
                             {0.5f, 0});
    // The node is the round saga sprite, not the panel skin.
    b.face->type = Image::Type::Simple;
    b.face->sprite = UiArt::Get("saga_node");
    b.face->color = kBase;
    // Without the sprite the face is still round: the radius is half the node's size.
    if (!b.face->sprite) b.face->cornerRadius = kNodeSize * 0.5f;
    auto* node = b.root->AddComponent<SagaMapNode>();
    node->rectTrans = Rect(b.root);
    node->buttonAnimator = b.animator;
    Transform* t = b.root->transform();

    // Built first but moved to the end of the children after the two other marks are added. What
    // follows, from the number to the lock cover, therefore still draws over it.
    GameObject* active = UiRect(w, t, "Active", {0, 0}, {kNodeSize, kNodeSize});
    Picture(w, active->transform(), "Glow", "saga_glow", {0, 0}, kNodeSize * 1.55f, Color(1, 0.95f, 0.6f, 0.9f));
    Picture(w, active->transform(), "Face", "saga_node", {0, 0}, kNodeSize, kActive);
    node->_activeNodeIndicator = active;
    node->_clearedNodeIndicator = Picture(w, t, "Cleared", "saga_node", {0, 0}, kNodeSize, kCleared)->gameObject();
    node->_availableNodeIndicator = Picture(w, t, "Available", "saga_node", {0, 0}, kNodeSize, kAvailable)->gameObject();
    // The active mark draws over the others.
    active->transform()->SetAsLastSibling();
    node->_levelNumberText = UiFittedLabel(w, t, "Number", "1", 62, {0, -4}, {130, 80});

    // The stars sit on the node's upper rim, clear of the path leaving it.
    GameObject* holder = UiRect(w, t, "Stars", {0, 64}, {170, 60});
    for (int s = 0; s < 3; ++s) {
        // Gives x of -50, 0 and 50, with the middle star 12 above its neighbours. _stars runs from
        // left to right.
        const float x = (static_cast<float>(s) - 1) * 50;
        const float y = s == 1 ? 8.0f : -4.0f;  // a slight arc
        node->_stars.push_back(BuildStarWidget(w, holder->transform(), ("Star_" + std::to_string(s)).c_str(), {x, y}, 52, 0));
    }
    node->_starHolder = holder;

    // The level's boss in a round badge beside the node, on the side facing the centre.
    const float side = pos.x > 0 ? -1.0f : 1.0f;
    // A node right of the centre gets its badge on the left, and one at x = 0 gets it on the
    // right. The disc of 104 under one of 92 leaves a dark ring 6 wide.
    GameObject* boss = UiPlainImage(w, t, "BossIcon", style::kInk, {side * 104, 44}, {104, 104}, 52)->gameObject();
    boss->GetComponent<Image>()->raycastTarget = false;
    Image* bossBack = UiPlainImage(w, boss->transform(), "Back", Color(1, 0.96f, 0.90f), {0, 0}, {92, 92}, 46);
    bossBack->raycastTarget = false;
    node->_bossImage = Picture(w, boss->transform(), "Portrait", "", {0, 0}, 88);
    node->_bossImage->color = Color::White();
    node->_bossImage->cornerRadius = 0;
    node->_bossIcon = boss;
    // Takes almost the same spot as the boss badge, so the two must not be on together; LookOfNode
    // sets one or the other, never both.
    node->bonusIcon = Picture(w, t, "BonusIcon", "gem", {side * 100, 44}, 88)->gameObject();

    // Added last so the shade and padlock cover the number and the stars. The shade is 14 smaller
    // than the node, which leaves a rim of 7 clear.
    GameObject* lock = UiRect(w, t, "Lock", {0, 0}, {kNodeSize, kNodeSize});
    Image* shade = UiPlainImage(w, lock->transform(), "Shade", Color(0.16f, 0.14f, 0.26f, 0.30f), {0, 0},
                                {kNodeSize - 14, kNodeSize - 14}, (kNodeSize - 14) * 0.5f);
    shade->raycastTarget = false;
    Picture(w, lock->transform(), "Icon", "lock", {46, -44}, 72);
    node->_overlay = lock;

    // Holds the world by reference and runs later, so the world must outlive the node.
    node->_flyingStar = [&w](Transform* parent) {
        Image* star = UiIcon(w, parent, "FlyingStar", "star", {0, 0}, 84);
        return Rect(star->gameObject());
    };
    b.animator->_onClickEvents.AddListener(std::function<void()>([node] { node->NodeClicked(); }));
    return node;
}

SagaMapSectionLock* BuildLock(World& w, Transform* section, const flatsaga::SectionTemplate& t) {
    // A point without size at the lock position, so the offsets of its children are measured from
    // the lock itself.
    GameObject* go = Placed(w, section, "SectionLock", t.lockPosition, {0, 0});
    auto* lock = go->AddComponent<SagaMapSectionLock>();
    lock->rectTransform = Rect(go);
    lock->canvasGroup = go->AddComponent<CanvasGroup>();
    // Centred 60 above the lock and 300 high, it reaches 210 above it. With WindingTemplate's lock
    // 120 below the top edge, the band runs 90 into the next section and covers the seam.
    GameObject* band = UiRect(w, go->transform(), "Gradient", {0, 60}, {kWidth, 300});
    lock->_gradient = band->AddComponent<UiGradient>();

    GameObject* container = UiRect(w, go->transform(), "Container", {0, 0}, {0, 0});
    lock->_lockContainer = container;
    lock->_starParent = container->transform();
    Image* plate = UiPanel(w, container->transform(), "Plate", {30, 0}, {440, 140}, ButtonSkin::Panel);
    plate->raycastTarget = false;
    lock->_lock = Picture(w, container->transform(), "Padlock", "lock", {-205, 14}, 170)->gameObject();
    lock->_starSprite = Picture(w, container->transform(), "StarIcon", "star", {-60, 2}, 92)->transform();
    lock->_starsText = UiFittedLabel(w, container->transform(), "Stars", "0/0", 70, {110, 4}, {220, 96});
    return lock;
}

SagaMapPathSection* BuildSection(World& w, Transform* content, const flatsaga::SectionTemplate& t, int k) {
    GameObject* go = Placed(w, content, "Section_" + std::to_string(k + 1), {0, 0}, {kWidth, t.height});
    // With the pivot on the bottom edge a section grows upwards from its position, whatever its
    // height.
    Rect(go)->pivot = {0.5f, 0};
    auto* section = go->AddComponent<SagaMapPathSection>();
    section->canvasGroup = go->AddComponent<CanvasGroup>();
    Transform* st = go->transform();

    GameObject* ground = UiRect(w, st, "Ground", {0, 0}, {0, 0});
    Rect(ground)->Stretch();
    section->_blendGradient = ground->AddComponent<UiGradient>();
    GameObject* valley = UiRect(w, st, "Valley", {0, -150}, {kWidth, 300}, {0.5f, 1});
    section->_valleyBg = valley->AddComponent<UiGradient>();

    // The path: the unlit track under every piece, then the lit pieces over it.
    GameObject* track = UiRect(w, st, "Track", {0, 0}, {0, 0});
    // Dots are anchored at the bottom centre of their parent. Stretching the track over the
    // section makes that the section's own bottom centre, so template positions can be used
    // unchanged; the path pieces below rely on the same.
    Rect(track)->Stretch();
    // Assumes that the next section starts like this one, at x = 0 and the same height. That holds
    // across the windings, since WindingTemplate puts node 0 at sin(0) = 0 and at a fixed y. For
    // three nodes the height is 1110, so the target is y = 1300.
    const Vec2 nextFirst{0, t.height + (t.nodePositions.empty() ? 0 : t.nodePositions.front().y)};
    int dotIndex = 0;
    // Piece p leads from node p to the next node; the last piece has two runs and ends beyond the
    // section's top edge. The run from lock to next node is 310 long in WindingTemplate's
    // sections: gaps of 150 and 96 leave 64, which gives two dots, 150 and 214 from the lock.
    auto lay = [&](Transform* parent, float size, Color color, bool outlined, int piece) {
        const size_t n = t.nodePositions.size();
        if (static_cast<size_t>(piece) + 1 < n) {
            Dots(w, parent, t.nodePositions[static_cast<size_t>(piece)], t.nodePositions[static_cast<size_t>(piece) + 1],
                 kDotGap, kDotGap, size, color, outlined, dotIndex);
        } else if (n > 0) {
            // Out of the last node, past the lock, to the next section's first node.
            Dots(w, parent, t.nodePositions.back(), t.lockPosition, kDotGap, kLockGap, size, color, outlined, dotIndex);
            Dots(w, parent, t.lockPosition, nextFirst, kLockGap, kDotGap, size, color, outlined, dotIndex);
        }
    };
    // Uses the same routine as the lit pieces, so the dots coincide, and a lit dot of 26 fully
    // hides the track dot of 24. The loops here index nodePositions by t.nodes, so a template must
    // keep the two in step.
    for (int p = 0; p < t.nodes; ++p) lay(track->transform(), 24, Color(0.15f, 0.12f, 0.25f, 0.22f), false, p);

    for (size_t i = 0; i < t.bgSlots.size(); ++i) {
        Image* image = UiIcon(w, st, "BgItem_" + std::to_string(i), "saga_tree", {t.bgSlots[i].x, t.bgSlots[i].y}, 200,
                              {0.5f, 0});
        section->bgItems.push_back(image->gameObject()->AddComponent<SagaMapBgItem>());
    }
    for (int p = 0; p < t.nodes; ++p) {
        GameObject* piece = UiRect(w, st, "Path_" + std::to_string(p), {0, 0}, {0, 0});
        Rect(piece)->Stretch();
        lay(piece->transform(), 26, kLit, true, p);
        piece->SetActive(false);
        // Index p is the path out of node p, the numbering that ActivePathOfNode returns. The
        // pieces start off.
        section->_activePathSections.push_back(piece);
    }
    // Nodes come after the paths and the lock after the nodes, so that no dot is drawn over them.
    for (int i = 0; i < t.nodes; ++i) section->nodes.push_back(BuildNode(w, st, i, t.nodePositions[static_cast<size_t>(i)]));
    section->_sectionLock = BuildLock(w, st, t);
    // Needed for each section, because sections made by the factory are not there yet when the
    // panel's own tree gets its layer.
    OnButtonLayer(go);
    return section;
}

}  // namespace

// Returns the handler with the panel hidden and no sections in it; those appear when the handler
// calls _pathSection. The world is captured by reference there and must outlive the handler.
SagaMapHandler* BuildFlatSagaMap(World& w, Transform* canvas) {
    // The handler lives beside the panel, so its routines run while the panel is hidden.
    auto* handler = w.Create("FlatSagaMapHandler")->AddComponent<SagaMapHandler>();
    GameObject* panel = UiRect(w, canvas, "FlatSagaMap", {0, 0}, {0, 0});
    Rect(panel)->Stretch();
    handler->_mapPanel = panel;
    handler->canvasGroup = panel->AddComponent<CanvasGroup>();

    const FlatSagaLook look = LoadFlatSagaLook();
    handler->_sectionColors = look.sectionColors;
    handler->_zoneData = look.zoneData;
    handler->_lastSectionBlendColor = look.lastSectionBlendColor;
    // The windings by node count: a hook for three, an S for five, a double S for eight.
    handler->sagaMapSectionTemplates = {
        {3, flatsaga::WindingTemplate(3, 1.35f, 230)},
        {5, flatsaga::WindingTemplate(5, 1.25f, 250)},
        {8, flatsaga::WindingTemplate(8, 1.05f, 260)},
    };
    handler->_pathSection = [&w](Transform* content, const flatsaga::SectionTemplate& t, int k) {
        return BuildSection(w, content, t, k);
    };
    handler->fetchSprite = [](const std::string& name) { return UiArt::Get(name); };

    // The backdrop has the colour the last section blends into, so the area beyond the sections
    // shows no edge.
    Image* view = UiPlainImage(w, panel->transform(), "Scroll", look.lastSectionBlendColor, {0, 0}, {0, 0});
    Rect(view->gameObject())->Stretch();
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::Movement::Clamped;
    GameObject* content = UiRect(w, view->transform(), "Content", {0, 0}, {kWidth, 0}, {0.5f, 0});
    // The height starts at 0 and the pivot sits on the bottom edge, so once a height is set the
    // content extends upwards from the first section.
    Rect(content)->pivot = {0.5f, 0};
    scroll->content = Rect(content);
    handler->scrollRect = scroll;
    scroll->onValueChanged.AddListener(std::function<void(Vec2)>([handler](Vec2) { handler->ScrollPositionChanged(); }));
    // The sky over the last section: a few clouds drifting in the colour the map fades into.
    GameObject* sky = UiRect(w, content->transform(), "Sky", {0, -330}, {kWidth, 640}, {0.5f, 1});
    Picture(w, sky->transform(), "Cloud_0", "saga_cloud", {-300, 120}, 230);
    Picture(w, sky->transform(), "Cloud_1", "saga_cloud", {290, -20}, 270);
    Picture(w, sky->transform(), "Cloud_2", "saga_cloud", {-60, -170}, 190);

    // The bottom of the screen darkens a little under the play button while the list is low.
    GameObject* endFade = UiRect(w, panel->transform(), "EndFade", {0, 230}, {0, 460}, {0.5f, 0});
    Rect(endFade)->anchorMin = {0, 0};
    Rect(endFade)->anchorMax = {1, 0};
    auto* shade = endFade->AddComponent<UiGradient>();
    shade->SetKeys({{0.0f, Color(0.10f, 0.08f, 0.16f, 0.38f)}, {1.0f, Color(0.10f, 0.08f, 0.16f, 0)}});
    handler->_endFadeCanvasGroup = endFade->AddComponent<CanvasGroup>();

    Image* bar = UiPanel(w, panel->transform(), "TopBar", {0, -150}, {1000, 170}, ButtonSkin::Panel, {0.5f, 1});
    Transform* bt = bar->transform();
    UiFittedLabel(w, bt, "Title", "MAP", 76, {0, 8}, {420, 100})->gameObject()->AddComponent<LocalizedText_TMP>("Map");
    UiIcon(w, bt, "StarsIcon", "star", {-390, 8}, 96);
    handler->_starsCount = UiFittedLabel(w, bt, "StarsCount", "0", 62, {-250, 8}, {170, 90});
    ButtonParts close = UiCloseButton(w, bt, "CloseButton", {420, 8}, 116);
    close.animator->_onClickEvents.AddListener(std::function<void()>([handler] { handler->CloseMap(); }));
    handler->_closeButton = close.root;

    ButtonParts play = UiButton(w, panel->transform(), "PlayButton", ButtonSkin::Green, {0, 200}, {460, 160}, {0.5f, 0});
    UiFittedLabel(w, play.root->transform(), "Label", "PLAY", 72, {0, 8}, {380, 100})
        ->gameObject()
        ->AddComponent<LocalizedText_TMP>("Play");
    play.animator->_onClickEvents.AddListener(std::function<void()>([handler] { handler->PlayButtonClicked(); }));

    // Fully transparent, but still a touch target. It is the panel's last child, so while active
    // it lies over the map and the buttons and takes their touches; anything added after it would
    // stay tappable.
    Image* blocker = UiPlainImage(w, panel->transform(), "TouchBlocker", Color(0, 0, 0, 0), {0, 0}, {0, 0});
    Rect(blocker->gameObject())->Stretch();
    handler->touchBlocker = blocker->gameObject();
    blocker->gameObject()->SetActive(false);

    OnButtonLayer(panel);
    panel->SetActive(false);
    return handler;
}

}  // namespace sh::game
