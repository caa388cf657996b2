/*
 * Builds small interfaces in a world and checks where elements land, which one a pointer hits, and
 * how buttons, scroll views, dropdowns and layout groups respond. Elements are placed in canvas
 * units with y running up, while presses and raycasts use screen pixels with y running down. A
 * test feeds pointer events and calls Frame, which takes up input, dispatches the pointer to the
 * interface, runs the updates and removes destroyed objects, in that order. Screen size and
 * mirroring are set through static Canvas calls, so a test that changes them has to put them back
 * or rely on SetUp.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleGrid.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

using namespace sh;

namespace {
// Gives each test a 540x960 screen with one root canvas of 1080x1920 units, so a pixel is two
// units. Pixel (270, 480) is the canvas centre (540, 960), the point most presses and raycasts
// here aim at.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize({540, 960});  // half the reference width: scale 0.5
        Input::SetScreenSize(540, 960);
        Input::Reset();
        UiSystem::Reset();
        root = world.Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    // Creates a child whose position is measured in canvas units from the anchor point on the
    // parent to the child's pivot. Children created later lie above earlier siblings, which the
    // raycast tests depend on.
    GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* go = world.Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchor(anchor);
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    // Presses and releases at a screen pixel (origin top-left), one frame each.
    void Press(Vec2 px) {
        Input::FeedPointerDown({px.x / 540, px.y / 960});
        Frame();
    }
    void Move(Vec2 px) {
        Input::FeedPointerMove({px.x / 540, px.y / 960});
        Frame();
    }
    void Release() {
        Input::FeedPointerUp();
        Frame();
    }
    // The pointer is processed before the updates, so scripts and layout see its effect in the
    // same frame. Destroyed objects are flushed last and still exist while the updates run.
    void Frame() {
        Input::BeginFrame();
        world.clock().Advance(1.0 / 60);
        world.SyncFrameTime();
        UiSystem::ProcessPointer(world);
        world.RunUpdate();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }
    World world;
    // Declared after the world, so it ends before the world is destroyed.
    WorldScope scope{world};
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(UiTest, CanvasScalesFromReferenceAndAnchorsPlaceElements) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->canvasSize().x, 1080);
    EXPECT_FLOAT_EQ(canvas->canvasSize().y, 1920);
    // With 1 the scale follows the height: 1170 / 1920 is about 0.609, where the width would still
    // give 0.5. Both settings are put back afterwards because the positions below assume a canvas
    // of 1080x1920 units.
    canvas->matchWidthOrHeight = 1;
    Canvas::SetScreenSize({540, 1170});
    EXPECT_NEAR(canvas->scaleFactor(), 1170.0f / 1920.0f, 1e-5f);
    canvas->matchWidthOrHeight = 0;
    Canvas::SetScreenSize({540, 960});

    // Top-right corner button, 200x100, 20 units in from the corner.
    GameObject* b = Element("B", root, {1, 1}, {-120, -70}, {200, 100});
    // The centre is 1080 - 120 = 960 across and 1920 - 70 = 1850 up. With half sizes of 100 and 50
    // that leaves 20 units to both edges.
    Vec2 c = b->GetComponent<RectTransform>()->CanvasCenter();
    EXPECT_NEAR(c.x, 960, 1e-3);
    EXPECT_NEAR(c.y, 1850, 1e-3);
    // A stretched panel with an inset follows the canvas size.
    GameObject* p = Element("P", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // An inset of 40 on both sides takes 80 off each dimension: 1080 becomes 1000 and 1920 becomes
    // 1840.
    p->GetComponent<RectTransform>()->Stretch(40);
    EXPECT_FLOAT_EQ(p->GetComponent<RectTransform>()->size().x, 1000);
    EXPECT_FLOAT_EQ(p->GetComponent<RectTransform>()->size().y, 1840);
    // Scale and rotation of the Transform apply about the pivot.
    b->transform()->SetLocalScale({2, 2, 1});
    // At normal size the button reaches 100 units left of its centre, so a point 190 away is
    // inside only because the scale doubles that to 200.
    EXPECT_TRUE(b->GetComponent<RectTransform>()->ContainsCanvasPoint({960 - 190, 1850}));
    b->transform()->SetLocalScale({1, 1, 1});
    b->transform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn stands the 200-unit side upright. The point 90 above is now within the half
    // length of 100, and the point 90 to the right is beyond the half height of 50.
    EXPECT_TRUE(b->GetComponent<RectTransform>()->ContainsCanvasPoint({960, 1850 + 90}));
    EXPECT_FALSE(b->GetComponent<RectTransform>()->ContainsCanvasPoint({960 + 90, 1850}));
}

TEST_F(UiTest, RaycastFindsTopmostRespectingGroupsAndSortOrder) {
    GameObject* back = Element("Back", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    back->AddComponent<Image>();
    GameObject* front = Element("Front", root, {0.5f, 0.5f}, {0, 0}, {200, 200});
    front->AddComponent<Image>();
    front->SetLayer(7);
    Vec2 centre{270, 480};
    auto hits = UiSystem::RaycastAll(world, centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_TRUE(UiSystem::IsPointerOverLayer(world, centre, 7));
    // Sibling order decides what is on top, so moving the front element to first place puts it
    // below the other one.
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(UiSystem::RaycastAll(world, centre)[0].gameObject, back);
    // The group takes its element out of raycasts although it is still drawn on top, so the hit
    // falls through to the element below.
    back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiSystem::RaycastAll(world, centre)[0].gameObject, front);

    GameObject* overlay = world.Create("Overlay");
    overlay->AddComponent<RectTransform>();
    // The order of 10 lifts this canvas over the fixture's one, which keeps its default. Its
    // stretched child covers the whole screen and hides both images from the top hit.
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* blocker = Element("Blocker", overlay, {0.5f, 0.5f}, {0, 0}, {0, 0});
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>();
    EXPECT_EQ(UiSystem::RaycastAll(world, centre)[0].gameObject, blocker) << "a higher canvas is on top";
    blocker->SetActive(false);
    EXPECT_EQ(UiSystem::RaycastAll(world, centre)[0].gameObject, front);
}

// Root canvases of this world only, active ones only, ties of sorting order in creation order
// (a copy made by Instantiate is created last).
TEST_F(UiTest, CanvasesOfEqualOrderStackInCreationOrder) {
    // Takes the world as a parameter so the same full-screen canvas can be built in the fixture's
    // world and in another one. The cover image is what a raycast hits, as the canvas object has
    // no graphic of its own.
    auto overlay = [&](World& in, const char* name) {
        GameObject* go = in.Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = 5;
        GameObject* cover = in.Create("Cover", go->transform());
        cover->AddComponent<RectTransform>()->Stretch();
        cover->AddComponent<Image>();
        return go;
    };
    const Vec2 centre{270, 480};
    // Names the winning canvas by going from the topmost hit, a cover, up to its parent. Returns
    // null when nothing is hit.
    auto top = [&] {
        const auto hits = UiSystem::RaycastAll(world, centre);
        return hits.empty() ? nullptr : hits[0].gameObject->transform()->parent()->gameObject();
    };
    GameObject* first = overlay(world, "First");
    GameObject* second = overlay(world, "Second");
    World other;
    {
        // Makes the other world current while its objects are created; the block ends the scope,
        // so the rest of the test runs in the fixture's world again. This canvas is newer than the
        // first two and would win the tie if canvases of other worlds were counted.
        WorldScope elsewhere(other);
        overlay(other, "Elsewhere");
    }
    EXPECT_EQ(top(), second);
    // The copy is made from the lowest canvas yet comes out on top, since the tie goes by creation
    // and not by the place of its source.
    GameObject* copy = world.Instantiate(*first);
    EXPECT_EQ(top(), copy);
    copy->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(top(), second);
    second->SetActive(false);
    EXPECT_EQ(top(), first);
    // Now the copy is disabled, the second canvas is inactive and the first is marked for
    // destruction, so no cover is left to hit. The component itself stays until FlushDestroyed,
    // which is why the check comes before that call.
    world.Destroy(first->GetComponent<Canvas>());
    EXPECT_EQ(top(), nullptr) << "a destroyed canvas draws nothing, even before it goes";
    copy->GetComponent<Canvas>()->SetEnabled(true);
    world.FlushDestroyed();
    EXPECT_EQ(top(), copy);
}

// An element scaled to nothing (a button waiting to pop in) takes no press, wherever it would
// stand; grown back it does.
TEST_F(UiTest, AnElementScaledToNothingIsNotHit) {
    GameObject* under = Element("Under", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    under->AddComponent<Image>();
    GameObject* popping = Element("Popping", root, {0.5f, 0.5f}, {0, -300}, {200, 100});
    popping->AddComponent<Image>();
    const Vec2 centre{270, 480};
    // A zero on one axis is enough to flatten the element, so both axes are tried together and one
    // by one. A flattened transform has no inverse, and a point cannot be mapped back into the
    // element's own space.
    for (Vec3 scale : {Vec3::Zero(), Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
        popping->transform()->SetLocalScale(scale);
        const auto hits = UiSystem::RaycastAll(world, centre);
        ASSERT_EQ(hits.size(), 1u) << scale.x << "," << scale.y;
        EXPECT_EQ(hits[0].gameObject, under);
        // Probes the canvas centre, 300 units above where the element stands. If a flattened
        // element mapped every point onto its pivot, even this distant one would count as inside.
        EXPECT_FALSE(popping->GetComponent<RectTransform>()->ContainsCanvasPoint({540, 960}));
    }
    popping->transform()->SetLocalScale(Vec3::One());
    // The element is 300 units below the centre, which is 150 pixels further down the screen,
    // where y grows downwards.
    EXPECT_EQ(UiSystem::RaycastAll(world, {270, 480 + 150})[0].gameObject, popping);
}

// Every element under the pointer counts, not only the topmost, and only on the asked layer.
TEST_F(UiTest, PointerOnUiLooksAtEveryElementUnderThePointer) {
    GameObject* panel = Element("Panel", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel->AddComponent<Image>();
    panel->SetLayer(Layers::UI);
    GameObject* badge = Element("Badge", root, {0.5f, 0.5f}, {0, 0}, {100, 100});
    badge->AddComponent<Image>();
    badge->SetLayer(8);  // drawn over the panel, on another layer
    GameObject* corner = Element("Corner", root, {0, 1}, {60, -60}, {100, 100});
    // Covers 5 to 55 pixels from the top-left corner, so the case at (30, 30) is right on it. It
    // is on the asked layer and still does not count, because it is no raycast target.
    corner->AddComponent<Image>()->raycastTarget = false;
    corner->SetLayer(Layers::UI);
    struct Case {
        Vec2 px;
        int layer;
        bool expected;
    };
    // Screen 540x960 at half scale: the panel spans 170..370 across the middle.
    for (const Case& c : {Case{{270, 480}, Layers::UI, true}, Case{{270, 480}, 8, true},
                          Case{{200, 480}, 8, false}, Case{{200, 480}, Layers::UI, true},
                          Case{{30, 30}, Layers::UI, false}, Case{{500, 900}, Layers::UI, false}}) {
        // The badge covers 245 to 295 pixels across, so x = 200 touches the panel alone, while the
        // centre touches both and must answer true for either layer.
        Input::FeedPointerMove({c.px.x / 540, c.px.y / 960});
        Frame();
        EXPECT_EQ(UiSystem::IsPointerOnUI(world, c.layer), c.expected)
            << c.px.x << "," << c.px.y << " layer " << c.layer;
    }
    panel->SetActive(false);
    // The same spot, pixel (200, 480), gave true for the panel in the cases above.
    Input::FeedPointerMove({200.0f / 540, 0.5f});
    Frame();
    EXPECT_FALSE(UiSystem::IsPointerOnUI(world)) << "hidden elements take no pointer";
}

// The cell is a share of the view's width. Halves go to the even side: 651 * 0.5 = 325.5 gives
// 326, but 645 * 0.5 = 322.5 gives 322. A view wider than tall takes the landscape share, 1920 *
// 0.1 = 192; a square one takes the portrait share, 500. A negative share gives 0 and not a
// negative side.
TEST(ScaleGrid, SquareCellsFromTheViewWidthRoundedHalfToEven) {
    struct Case {
        Vec2 view;
        float portrait, landscape, expected;
    };
    for (const Case& c : {Case{{1080, 1920}, 0.25f, 0.1f, 270}, Case{{651, 1920}, 0.5f, 0.1f, 326},
                          Case{{645, 1920}, 0.5f, 0.1f, 322}, Case{{1082, 1920}, 0.25f, 0.1f, 270}, Case{{1920, 1080}, 0.3f, 0.1f, 192},
                          Case{{1000, 1000}, 0.5f, 0.1f, 500}, Case{{1080, 1920}, -1, 0.1f, 0}})
        EXPECT_EQ(ScaleGrid::CellSide(c.view, c.portrait, c.landscape), c.expected)
            << c.view.x << "x" << c.view.y << " at " << c.portrait;
}

TEST_F(UiTest, ScaleGridSizesItsGridWhenItStarts) {
    GameObject* content = Element("Content", root, {0.5f, 1}, {0, 0}, {1000, 100});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->columns = 3;
    // The cards start at 10x10, so finding them at the new cell size shows that the grid arranged
    // them after the cell size was set.
    GameObject* first = Element("Card0", content, {0, 1}, {0, 0}, {10, 10});
    Element("Card1", content, {0, 1}, {0, 0}, {10, 10});
    auto* scale = content->AddComponent<ScaleGrid>();
    scale->widthPercentage = 0.3f;
    Frame();
    // The canvas shows 1080 units across at any screen width (it matches the width).
    EXPECT_EQ(scale->viewSize.x, 1080);
    // 0.3 of the 1080 units across is 324, used for both sides of the cell.
    EXPECT_EQ(grid->cellSize, Vec2(324, 324));
    EXPECT_EQ(first->GetComponent<RectTransform>()->sizeDelta, Vec2(324, 324)) << "laid out again";
}

TEST_F(UiTest, ButtonClicksOnReleaseOverItAndNotWhenNotInteractable) {
    GameObject* go = Element("Button", root, {0.5f, 0.5f}, {0, 0}, {300, 120});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    // Counts through a reference to a local, so the button must not be clicked after this test's
    // scope has ended.
    button->onClick.AddListener([&] { ++clicks; });
    Press({270, 480});
    EXPECT_TRUE(UiSystem::PressTakenThisFrame());
    EXPECT_TRUE(button->IsPressed());
    Release();
    EXPECT_EQ(clicks, 1);
    // Released away from the button: no click.
    Press({270, 480});
    // The press began on the button but the finger is in the corner when it lifts; both ends have
    // to be on the button for a click.
    Move({20, 20});
    Release();
    EXPECT_EQ(clicks, 1);
    // The group sits on the button's own object, and from here on the same press and release must
    // leave the count at 1.
    go->AddComponent<CanvasGroup>()->interactable = false;
    Press({270, 480});
    Release();
    EXPECT_EQ(clicks, 1);
    // Empty space is not taken by the interface.
    Press({10, 900});
    // The button covers pixels 195 to 345 across and 450 to 510 down, so a press at (10, 900)
    // meets no element. The game can then use such a press for itself.
    EXPECT_FALSE(UiSystem::PressTakenThisFrame());
    Release();
}

TEST_F(UiTest, ScrollViewDragsClampsAndFocusesChildWithoutClickingItems) {
    GameObject* view = Element("Scroll", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Clamped keeps the content within its ends, so the exact positions checked below cannot
    // overshoot.
    scroll->movementType = ScrollRect::Movement::Clamped;
    GameObject* content = Element("Content", view, {0.5f, 1}, {0, 0}, {400, 0});
    // With the pivot on the top edge, an offset of 0 puts the content's top at the view's top, and
    // anchoredPosition.y reads directly as the distance scrolled down.
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // The content is created with height 0 and takes its height from the items: ten of 100 units
    // make 1000. The view shows 400, which leaves 600 to scroll.
    layout->fitContent = true;
    scroll->content = content->GetComponent<RectTransform>();
    int clicks = 0;
    std::vector<GameObject*> items;
    for (int i = 0; i < 10; ++i) {
        GameObject* it = Element("Item", content, {0, 1}, {0, 0}, {400, 100});
        it->AddComponent<Image>();
        // Each item is clickable, so the drag below starts on something that would count a click
        // if the drag did not cancel it.
        it->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        items.push_back(it);
    }
    Frame();  // layout
    EXPECT_FLOAT_EQ(scroll->content->size().y, 1000);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

    // Drag up by 200 canvas units (100 screen pixels) over an item.
    Press({270, 480});
    Move({270, 430});
    Move({270, 380});
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 200, 1.0f);
    Release();
    EXPECT_EQ(clicks, 0) << "a drag does not click the item under it";
    EXPECT_GT(scroll->velocity().y, 0) << "keeps moving after release";
    // Ends the glide left by the drag; otherwise the frames run further down could go on moving
    // the content.
    scroll->StopMovement();

    // Normalized position runs from 1 at the top to 0 at the bottom, so -1 is held at 0.
    scroll->SetVerticalNormalizedPosition(-1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // Centring item 0, whose middle is 50 units down, would need an offset of 50 - 200 = -150,
    // which is held at 0, the top. With a duration of 0 the move is done at once, without a frame.
    scroll->FocusOn(items[0]->GetComponent<RectTransform>(), 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "focus clamps to the end";
    // The move takes 0.3 s, or 18 frames at 1/60 s; the 30 frames that follow leave it time to
    // finish.
    scroll->FocusOn(items[5]->GetComponent<RectTransform>(), 0.3f);
    for (int i = 0; i < 30; ++i) Frame();
    // Item 5 spans 500..600 from the top: centred means content moved by 350.
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 350, 0.5f);
}

TEST_F(UiTest, DropdownOpensListAndChoosingAnItemReportsTheValue) {
    // The templates hang under an inactive object, so they are neither drawn nor hit themselves;
    // the dropdown gets them as patterns for its list and items.
    GameObject* holder = world.Create("Templates");
    holder->SetActive(false);
    GameObject* list = world.Create("List", holder->transform());
    list->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    auto* listScroll = list->AddComponent<ScrollRect>();
    GameObject* content = world.Create("Content", list->transform());
    content->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    content->AddComponent<VerticalLayoutGroup>();
    listScroll->content = content->GetComponent<RectTransform>();
    GameObject* item = world.Create("Item", holder->transform());
    item->AddComponent<RectTransform>()->sizeDelta = {400, 60};
    item->AddComponent<Image>();
    item->AddComponent<Toggle>();
    // The text sits on a child of the item, which is why the option's name is later looked up with
    // GetComponentInChildren.
    GameObject* label = world.Create("Label", item->transform());
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>();

    GameObject* ddGo = Element("Language", root, {0.5f, 0.5f}, {0, 400}, {400, 80});
    ddGo->AddComponent<Image>();
    auto* dd = ddGo->AddComponent<Dropdown>();
    dd->options = {"English", "Français", "Español"};
    dd->listTemplate = list;
    dd->itemTemplate = item;
    int reported = -1, shown = 0;
    dd->onValueChanged.AddListener([&](int v) { reported = v; });
    dd->onShown.AddListener([&] { ++shown; });
    dd->Show();
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(dd->items().size(), 3u);
    // No value was set, so the first option is the chosen one and its toggle is already on when
    // the list opens.
    EXPECT_TRUE(dd->items()[0]->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(dd->items()[1]->GetComponentInChildren<Text>()->text(), "Français");
    // Turning the toggle on stands in for a tap on the item. It sets the value, reports it to the
    // listener and closes the list, all within this call.
    dd->items()[2]->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(dd->value(), 2);
    EXPECT_FALSE(dd->IsExpanded());
    // With three options the highest index is 2.
    dd->SetValue(99);
    EXPECT_EQ(dd->value(), 2) << "clamped to the last option";
}

// The interface mirrored for a right-to-left language: places, the order a layout group gives,
// rotations and horizontal fills flip about the parent's centre; an element that keeps left to
// right stays; presses land where an element is drawn. Switching back restores every place.
TEST_F(UiTest, MirroredInterfaceFlipsPlacesOrderAndFills) {
    // Mirroring is a static setting on Canvas, so the destructor switches it off on the way out of
    // the test, even an early one. Left on, it would flip the places in tests that run later.
    struct Restore {
        ~Restore() { Canvas::SetMirrored(false); }
    } restore;
    auto center = [](GameObject* o) { return o->GetComponent<RectTransform>()->CanvasCenter(); };
    GameObject* corner = Element("Corner", root, {0, 1}, {120, -70}, {200, 100});  // a top-left button
    // Sits 20 units inside the right end of the button, which spans 20 to 220, so its centre is at
    // 200. Mirrored, the button spans 860 to 1060 and the badge is 20 units inside its left end,
    // at 880.
    GameObject* badge = Element("Badge", corner, {1, 0.5f}, {-20, 0}, {40, 40});   // at its right end
    GameObject* kept = Element("Kept", root, {0, 0}, {100, 100}, {50, 50});
    kept->GetComponent<RectTransform>()->keepLeftToRight = true;
    GameObject* tilted = Element("Tilted", root, {0.5f, 0.5f}, {0, 300}, {200, 20});
    tilted->transform()->SetLocalEulerAngles({0, 0, 30});  // its right end raised
    GameObject* row = Element("Row", root, {0.5f, 0.5f}, {0, 0}, {600, 100});
    row->AddComponent<HorizontalLayoutGroup>();
    GameObject* first = Element("First", row, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Element("Second", row, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Element("Third", row, {0.5f, 0.5f}, {0, 0}, {200, 100});
    GameObject* bar = Element("Bar", root, {0.5f, 0.2f}, {0, 0}, {400, 40});
    auto* fill = bar->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.25f;
    // The fill's drawn span in canvas units (the screen is at half scale).
    auto fillSpan = [&] {
        // The bar is the one graphic in this scene, so the outermost vertices are the ends of its
        // fill. The bounds start reversed, so if nothing were drawn they would stay at 1e9 and
        // fail the comparison.
        Canvas2D out;
        UiSystem::Draw(world, out, nullptr);
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex2D& v : out.Vertices()) {
            lo = std::min(lo, v.position.x * 2);
            hi = std::max(hi, v.position.x * 2);
        }
        return std::pair{lo, hi};
    };
    struct Case {
        bool mirrored;
        // The places are centres in canvas units. For the tilt only the sign matters: 1 when the
        // local right end is above the centre, -1 when it is below.
        float corner, badge, first, tiltedRightEndY, fillLo, fillHi;
    };
    // Places flip as 1080 - x: the corner button goes from 120 to 960 and the first item of the
    // row from 340 to 740. The bar spans 340 to 740, and a quarter of its 400 units fills 340 to
    // 440, or 640 to 740 from the other end.
    const Case cases[] = {
        {false, 120, 200, 340, 1, 340, 440},
        {true, 960, 880, 740, -1, 640, 740},
        {false, 120, 200, 340, 1, 340, 440},  // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "as authored");
        Canvas::SetMirrored(c.mirrored);
        Frame();  // the layout group arranges
        EXPECT_NEAR(center(corner).x, c.corner, 1e-3);
        // Only x is mirrored, so the height stays the same in all three cases.
        EXPECT_NEAR(center(corner).y, 1850, 1e-3);
        EXPECT_TRUE(corner->GetComponent<RectTransform>()->ContainsCanvasPoint({c.corner, 1850}));
        EXPECT_NEAR(center(badge).x, c.badge, 1e-3);
        EXPECT_NEAR(center(kept).x, 100, 1e-3);
        EXPECT_NEAR(center(first).x, c.first, 1e-3);
        const RectTransform* t = tilted->GetComponent<RectTransform>();
        // (100, 0) is the right end of the 200-unit element in its own space. At 30 degrees it is
        // 50 units above the centre, and 50 below once mirrored.
        const float rightEndY = t->LocalToCanvas().Apply({100, 0}).y - center(tilted).y;
        EXPECT_GT(rightEndY * c.tiltedRightEndY, 0) << "the tilt is mirrored too";
        const auto [lo, hi] = fillSpan();
        EXPECT_NEAR(lo, c.fillLo, 0.5);
        EXPECT_NEAR(hi, c.fillHi, 0.5);
    }
}
