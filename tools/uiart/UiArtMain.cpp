// Draws the interface art of the game from vector shapes: the icon sheet (also the inline
// <sprite=N> icons of texts, N = the icon's index) and the nine-sliced button skins, with a
// JSON index of every sprite. Usage: uiart <output folder>  (content/ui).

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "tools/uiart/Raster.h"
#include "tools/uiart/SagaArt.h"

using namespace uiart;

namespace {

// The drawings below use fixed coordinates made for 128 pixels, so changing this alone moves the
// cells and the clip edge but does not scale the pictures.
constexpr int kCell = 128;
const Color kInk(0.10f, 0.08f, 0.16f);
const Color kWhite(1, 1, 1);

// Passed by value to the drawing functions; copies share the sheet through the reference.
// Coordinates count from the cell's top left corner with y downward, and fills stop at the cell's
// edge.
struct Cell {
    Image& img;
    int x0, y0;
    void Fill(const Shape& s, Color c) { img.Fill(s, x0, y0, kCell, kCell, c); }
    void Fill(const Shape& s, Color top, Color bottom) { img.Fill(s, x0, y0, kCell, kCell, top, bottom); }
    // The shape with the dark outline every icon wears.
    void Inked(const Shape& s, Color top, Color bottom, float outline = 6) {
        // Ink first, face second: the other order would bury the face. The outline adds to the
        // size, so a circle of radius 50 in the middle reaches 56 of the 64 pixels available.
        Fill(Grow(s, outline), kInk);
        Fill(s, top, bottom);
    }
    void Inked(const Shape& s, Color c, float outline = 6) { Inked(s, c, c, outline); }
    // A soft shine in the upper left.
    void Shine(const Shape& s) { Fill(s, Color(1, 1, 1, 0.45f)); }
};

const Vec2 C{64, 64};

void Coin(Cell c) {
    c.Inked(Circle(C, 50), Color(1.0f, 0.88f, 0.30f), Color(0.96f, 0.60f, 0.10f));
    c.Fill(Ring(C, 37, 5), Color(0.86f, 0.52f, 0.06f));
    c.Fill(Circle(C, 30), Color(1.0f, 0.80f, 0.22f), Color(0.98f, 0.66f, 0.12f));
    // An embossed star in the middle.
    c.Fill(Translate(Star(C, 20, 9, 5), {0, 2}), Color(0.80f, 0.46f, 0.04f));
    c.Fill(Star(C, 19, 8.5f, 5), Color(1.0f, 0.95f, 0.62f), Color(1.0f, 0.78f, 0.25f));
    c.Shine(Intersect(Circle({48, 42}, 16), Circle(C, 44)));
}

void Gem(Cell c) {
    // The facets below reuse these corners, such as (14, 54), (114, 54) and (64, 112), so their
    // edges meet the silhouette. Change a corner here and the facets have to follow.
    std::vector<Vec2> outline = {{34, 30}, {94, 30}, {114, 54}, {64, 112}, {14, 54}};
    c.Inked(Polygon(outline), Color(0.35f, 0.95f, 1.0f), Color(0.62f, 0.25f, 0.98f));
    c.Fill(Polygon({{14, 54}, {114, 54}, {64, 112}}), Color(0.55f, 0.30f, 0.95f, 0.55f));
    c.Fill(Polygon({{34, 30}, {64, 54}, {94, 30}}), Color(0.60f, 1.0f, 1.0f, 0.7f));
    c.Fill(Polygon({{40, 54}, {64, 54}, {64, 112}}), Color(0.55f, 0.85f, 1.0f, 0.35f));
    c.Fill(Segment({34, 30}, {40, 54}, 3), Color(1, 1, 1, 0.5f));
    c.Fill(Segment({94, 30}, {88, 54}, 3), Color(1, 1, 1, 0.5f));
    c.Fill(Segment({14, 54}, {114, 54}, 3), Color(1, 1, 1, 0.5f));
    c.Shine(Polygon({{38, 35}, {56, 35}, {46, 49}}));
}

void Timer(Cell c) {
    c.Inked(RoundRect({64, 16}, {12, 8}, 4), Color(0.95f, 0.35f, 0.35f));
    c.Inked(Segment({98, 34}, {106, 26}, 10), Color(0.95f, 0.35f, 0.35f));
    c.Inked(Circle({64, 70}, 46), Color(0.35f, 0.78f, 1.0f), Color(0.18f, 0.50f, 0.95f));
    c.Fill(Circle({64, 70}, 35), Color(1, 1, 1), Color(0.88f, 0.92f, 1.0f));
    // The square masks the upper right quadrant, and its 40 pixel side exceeds the radius of 30,
    // so the circle alone shapes the curve. The result is a quarter wedge from 12 to 3 o'clock,
    // where the two hands lie.
    c.Fill(Intersect(Circle({64, 70}, 30), Polygon({{64, 70}, {64, 30}, {104, 30}, {104, 70}})),
           Color(1.0f, 0.45f, 0.40f, 0.9f));
    c.Fill(Segment({64, 70}, {64, 46}, 7), kInk);
    c.Fill(Segment({64, 70}, {82, 70}, 7), kInk);
    c.Fill(Circle({64, 70}, 6), kInk);
}

void Size(Cell c) {
    // The hole with arrows pushing outward.
    Shape arrows = Circle(C, 0);
    for (int i = 0; i < 4; ++i) {
        float a = (45.0f + 90.0f * static_cast<float>(i)) * sh::kDeg2Rad;
        // n is d turned by a quarter turn and gives the arrow head its width. The first arrow has
        // d near (0.71, 0.71), so its tip lands near (107.8, 107.8).
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        // With the outline a tip reaches 67 pixels from the centre. That fits because the arrows
        // point to the corners; straight up it would pass the 64 pixels to the cell's edge.
        Vec2 tip = C + d * 62, base = C + d * 44;
        arrows =
            Union(arrows, Union(Polygon({tip, base + n * 15, base - n * 15}), Segment(C + d * 30, base, 10)));
    }
    c.Inked(arrows, Color(0.50f, 0.98f, 0.45f), Color(0.20f, 0.72f, 0.25f), 5);
    c.Inked(Circle(C, 28), Color(0.22f, 0.18f, 0.34f), Color(0.05f, 0.04f, 0.08f), 5);
    c.Fill(Ring(C, 25, 5), Color(0.40f, 1.0f, 0.80f));
}

void Power(Cell c) {
    std::vector<Vec2> bolt = {{74, 8}, {28, 72}, {58, 72}, {48, 120}, {100, 50}, {68, 50}, {84, 8}};
    c.Inked(Polygon(bolt), Color(1.0f, 0.95f, 0.35f), Color(1.0f, 0.55f, 0.10f));
    c.Shine(Polygon({{72, 16}, {80, 16}, {56, 48}, {48, 48}}));
}

void Play(Cell c) {
    c.Inked(Polygon({{40, 22}, {40, 106}, {108, 64}}), kWhite, Color(0.88f, 0.90f, 0.95f), 7);
}

void Close(Cell c) {
    c.Inked(Circle(C, 50), Color(0.93f, 0.93f, 0.95f), Color(0.78f, 0.79f, 0.83f));
    c.Fill(Segment({44, 44}, {84, 84}, 14), Color(0.35f, 0.33f, 0.40f));
    c.Fill(Segment({84, 44}, {44, 84}, 14), Color(0.35f, 0.33f, 0.40f));
}

void StarIcon(Cell c) {
    // The centre sits 4 pixels low because a five-pointed star reaches less far down than up: this
    // one spans y 12 to about 113.
    c.Inked(Star({64, 68}, 56, 25, 5), Color(1.0f, 0.92f, 0.35f), Color(1.0f, 0.62f, 0.10f));
    c.Shine(Intersect(Star({64, 68}, 48, 20, 5), Circle({50, 46}, 16)));
}

void Lock(Cell c) {
    // 180 to 360 is the upper half, as angles run clockwise on screen. The body is drawn next and
    // starts at y 52, covering the shackle's ends at y 56.
    c.Inked(Arc({64, 56}, 24, 12, 180, 360), Color(0.78f, 0.80f, 0.86f));
    c.Inked(RoundRect({64, 84}, {40, 32}, 10), Color(1.0f, 0.80f, 0.25f), Color(0.92f, 0.58f, 0.10f));
    c.Fill(Circle({64, 78}, 8), kInk);
    c.Fill(Segment({64, 80}, {64, 98}, 8), kInk);
}

void Key(Cell c) {
    // The hole stays see-through, but Grow eats into it too: with an outline of 6 its radius
    // shrinks from 10 to 4.
    Shape bow = Subtract(Circle({40, 46}, 26), Circle({40, 46}, 10));
    Shape shaft = RoundRect({82, 70}, {36, 8}, 4);
    // Rotated 35 degrees by drawing the shaft as a thick segment with teeth.
    Shape blade = Segment({56, 62}, {110, 100}, 16);
    Shape teeth = Union(Segment({94, 88}, {86, 100}, 12), Segment({106, 97}, {98, 109}, 12));
    Shape key = Union(Union(bow, blade), teeth);
    (void)shaft;
    c.Inked(key, Color(1.0f, 0.88f, 0.35f), Color(0.95f, 0.60f, 0.12f));
    c.Shine(Intersect(Ring({40, 46}, 18, 6), Circle({30, 36}, 12)));
}

void Hourglass(Cell c) {
    Color wood(0.70f, 0.45f, 0.25f);
    c.Inked(Polygon({{36, 22}, {92, 22}, {68, 64}, {92, 106}, {36, 106}, {60, 64}}),
            Color(0.85f, 0.95f, 1.0f, 0.95f));
    c.Fill(Polygon({{46, 36}, {82, 36}, {64, 60}}), Color(1.0f, 0.78f, 0.30f));
    c.Fill(Polygon({{64, 74}, {86, 102}, {42, 102}}), Color(1.0f, 0.72f, 0.25f));
    c.Inked(RoundRect({64, 18}, {38, 7}, 4), wood, 5);
    c.Inked(RoundRect({64, 110}, {38, 7}, 4), wood, 5);
}

void Restart(Cell c) {
    // A clockwise arrow round a circle, its head at the gap at the top.
    const float r = 34, a = 235 * sh::kDeg2Rad;
    Vec2 end{64 + r * std::cos(a), 66 + r * std::sin(a)};
    // t is the direction of travel with rising angle, clockwise on screen, and n points outward
    // from the circle. Together they place the head: its tip 22 pixels ahead of the arc's end, its
    // base 6 behind and 20 to each side.
    Vec2 t{-std::sin(a), std::cos(a)}, n{std::cos(a), std::sin(a)};
    Shape head = Polygon({end + t * 22, end - t * 6 + n * 20, end - t * 6 - n * 20});
    // The arc goes from 300 through 360 to 235, a sweep of 295 degrees, leaving a gap of 65 at the
    // top for the head. The 235 here and the angle a must change together.
    c.Inked(Union(Arc({64, 66}, r, 16, 300, 235), head), kWhite, Color(0.88f, 0.90f, 0.95f), 6);
}

void Zoom(Cell c) {
    c.Inked(Segment({78, 78}, {108, 108}, 18), Color(0.45f, 0.42f, 0.50f));
    c.Inked(Ring({54, 54}, 32, 12), kWhite);
    c.Fill(Circle({54, 54}, 26), Color(0.75f, 0.92f, 1.0f, 0.7f));
    c.Shine(Circle({44, 44}, 8));
}

void Video(Cell c) {
    c.Inked(RoundRect(C, {52, 40}, 16), Color(0.70f, 0.45f, 1.0f), Color(0.48f, 0.22f, 0.85f));
    c.Fill(Polygon({{52, 42}, {52, 86}, {88, 64}}), kWhite);
}

void Plus(Cell c) {
    c.Inked(Circle(C, 48), Color(0.50f, 0.95f, 0.45f), Color(0.20f, 0.70f, 0.25f));
    c.Fill(Segment({64, 38}, {64, 90}, 16), kWhite);
    c.Fill(Segment({38, 64}, {90, 64}, 16), kWhite);
}

void Check(Cell c) {
    c.Inked(Union(Segment({30, 66}, {54, 90}, 20), Segment({54, 90}, {100, 38}, 20)),
            Color(0.55f, 1.0f, 0.45f), Color(0.22f, 0.75f, 0.25f));
}

// The treasure chest, shut: a wooden box with a rounded lid, gold bands and a lock plate.
void Chest(Cell c) {
    const Color wood(0.78f, 0.42f, 0.18f), woodDark(0.55f, 0.26f, 0.10f);
    const Color gold(1.0f, 0.86f, 0.30f), goldDark(0.92f, 0.58f, 0.10f);
    c.Inked(RoundRect({64, 84}, {50, 28}, 6), wood, woodDark);
    // The circle trims the box's upper corners into an arched lid. It ends at y 72 and overlaps
    // the body, whose top is at 56, so no gap can open between them.
    c.Inked(Intersect(Circle({64, 74}, 58), RoundRect({64, 50}, {50, 22}, 12)), Color(0.90f, 0.52f, 0.22f), wood);
    c.Fill(RoundRect({64, 70}, {50, 4}, 2), kInk);
    for (float x : {30.0f, 98.0f}) c.Fill(RoundRect({x, 78}, {6, 40}, 3), gold, goldDark);
    c.Inked(RoundRect({64, 76}, {12, 15}, 4), gold, goldDark, 4);
    c.Fill(Circle({64, 73}, 4), kInk);
    c.Fill(Segment({64, 75}, {64, 84}, 4), kInk);
    c.Shine(RoundRect({48, 40}, {18, 5}, 5));
}

// The chest thrown open: the lid tipped back and light pouring out over the gold.
void ChestOpen(Cell c) {
    const Color wood(0.78f, 0.42f, 0.18f), woodDark(0.55f, 0.26f, 0.10f);
    const Color gold(1.0f, 0.86f, 0.30f), goldDark(0.92f, 0.58f, 0.10f);
    c.Fill(Polygon({{34, 70}, {94, 70}, {118, 6}, {10, 6}}), Color(1.0f, 0.95f, 0.60f, 0.45f));
    c.Inked(RoundRect({64, 34}, {50, 12}, 8), Color(0.90f, 0.52f, 0.22f), wood);
    c.Fill(RoundRect({64, 34}, {44, 6}, 4), woodDark);
    // The coins reach down to y 75, but the box drawn next starts at 66 and hides their lower
    // part, so they seem to lie inside.
    for (float x : {44.0f, 64.0f, 84.0f}) c.Inked(Circle({x, 64}, 11), gold, goldDark, 4);
    c.Inked(RoundRect({64, 90}, {50, 24}, 6), wood, woodDark);
    for (float x : {30.0f, 98.0f}) c.Fill(RoundRect({x, 90}, {6, 22}, 3), gold, goldDark);
    c.Inked(RoundRect({64, 84}, {11, 10}, 3), gold, goldDark, 4);
}

// A red horseshoe magnet with silver tips.
void Magnet(Cell c) {
    const Color red(1.0f, 0.36f, 0.36f), redDark(0.80f, 0.14f, 0.18f);
    // The arc's ends are centred on x 32 and 96 and its width is twice the legs' half width of 11,
    // so arch and legs meet flush.
    Shape arch = Arc({64, 58}, 32, 22, 180, 360);
    Shape legs = Union(RoundRect({32, 78}, {11, 22}, 2), RoundRect({96, 78}, {11, 22}, 2));
    c.Inked(Union(arch, legs), red, redDark);
    const Color steel(0.95f, 0.95f, 0.98f), steelDark(0.70f, 0.72f, 0.80f);
    c.Fill(RoundRect({32, 100}, {11, 9}, 2), steel, steelDark);
    c.Fill(RoundRect({96, 100}, {11, 9}, 2), steel, steelDark);
    c.Shine(Intersect(Arc({64, 58}, 36, 6, 200, 260), Circle({40, 40}, 26)));
}

// A gift box with a ribbon and a bow: the daily rewards.
void Gift(Cell c) {
    const Color box(0.40f, 0.80f, 1.0f), boxDark(0.20f, 0.52f, 0.95f);
    const Color ribbon(1.0f, 0.40f, 0.55f), ribbonDark(0.85f, 0.18f, 0.35f);
    c.Inked(Circle({48, 30}, 15), ribbon, ribbonDark, 5);
    c.Inked(Circle({80, 30}, 15), ribbon, ribbonDark, 5);
    c.Inked(RoundRect({64, 82}, {42, 32}, 6), box, boxDark);
    c.Inked(RoundRect({64, 50}, {50, 12}, 6), Color(0.55f, 0.88f, 1.0f), box);
    // 76 plus or minus 38 runs from the lid's top at 38 to the box's bottom at 114.
    c.Fill(RoundRect({64, 76}, {9, 38}, 2), ribbon, ribbonDark);
    c.Inked(Circle({64, 36}, 9), ribbon, ribbonDark, 4);
    c.Shine(RoundRect({40, 47}, {12, 4}, 4));
}

void Speed(Cell c) {
    // Two forward chevrons with speed lines trailing behind.
    auto chevron = [](float x) {
        return Polygon({{x, 24}, {x + 26, 24}, {x + 58, 64}, {x + 26, 104}, {x, 104}, {x + 32, 64}});
    };
    // The second chevron is 36 pixels further right, which leaves a 10 pixel gap. Each outline
    // adds 6, so ink fills the gap and divides the two.
    c.Inked(Union(chevron(22), chevron(58)), Color(0.55f, 1.0f, 0.95f), Color(0.10f, 0.72f, 0.90f));
    c.Fill(Segment({6, 46}, {18, 46}, 6), Color(1, 1, 1, 0.8f));
    c.Fill(Segment({4, 82}, {16, 82}, 6), Color(1, 1, 1, 0.8f));
    c.Shine(Polygon({{26, 28}, {44, 28}, {60, 48}, {42, 48}}));
}

void Hand(Cell c) {
    // A pointing hand, the finger up: what the onboarding points with.
    Shape finger = RoundRect({54, 40}, {12, 30}, 12);
    Shape palm = RoundRect({66, 88}, {34, 28}, 16);
    Shape knuckles = Union(RoundRect({78, 64}, {10, 12}, 9), RoundRect({96, 68}, {9, 11}, 8));
    Shape thumb = Segment({36, 84}, {26, 66}, 20);
    c.Inked(Union(Union(finger, palm), Union(knuckles, thumb)), Color(1.0f, 0.90f, 0.80f), Color(0.96f, 0.74f, 0.60f));
    c.Fill(RoundRect({54, 20}, {7, 6}, 5), Color(1, 1, 1, 0.7f));
}

void NoAds(Cell c) {
    // "AD" on a card, struck through by a red bar in a ring.
    c.Inked(RoundRect({64, 64}, {40, 28}, 10), Color(1, 1, 1), Color(0.86f, 0.88f, 0.94f));
    c.Fill(Union(Union(Segment({37, 80}, {48, 49}, 7), Segment({48, 49}, {59, 80}, 7)), Segment({42, 70}, {54, 70}, 6)),
           kInk);
    c.Fill(Subtract(RoundRect({80, 64}, {13, 16}, 9), RoundRect({80, 64}, {5, 9}, 4)), kInk);
    c.Fill(RoundRect({70, 64}, {3, 16}, 1), kInk);
    c.Fill(Ring(C, 50, 10), Color(0.95f, 0.22f, 0.22f));
    // The bar's ends are about 48 pixels from the centre, inside the ring's band of 45 to 55, so
    // the two join without a notch.
    c.Fill(Segment({30, 30}, {98, 98}, 10), Color(0.95f, 0.22f, 0.22f));
}

void WheelIcon(Cell c) {
    // A little prize wheel with its pointer.
    const Color slices[4] = {Color(1.0f, 0.35f, 0.37f), Color(1.0f, 0.76f, 0.24f), Color(0.24f, 0.70f, 1.0f),
                             Color(0.36f, 0.84f, 0.42f)};
    const Vec2 w{64, 70};
    c.Fill(Grow(Circle(w, 50), 6), kInk);
    c.Fill(Circle(w, 50), Color(0.90f, 0.25f, 0.22f));
    for (int i = 0; i < 8; ++i) {
        // Slices start at the top and go clockwise: i = 0 covers -90 to -45 degrees. With i % 4
        // each colour comes twice, on opposite sides.
        const float a0 = (i * 45.0f - 90.0f) * sh::kDeg2Rad, a1 = ((i + 1) * 45.0f - 90.0f) * sh::kDeg2Rad;
        c.Fill(Polygon({w, w + Vec2{std::cos(a0), std::sin(a0)} * 42, w + Vec2{std::cos(a1), std::sin(a1)} * 42}),
               slices[i % 4]);
    }
    c.Fill(Circle(w, 12), Color(1.0f, 0.95f, 0.75f));
    c.Inked(Polygon({{52, 6}, {76, 6}, {64, 32}}), Color(1.0f, 0.95f, 0.75f), Color(0.92f, 0.62f, 0.15f), 4);
}

// The row's position in kIcons sets its cell and the inline number in the JSON, so inserting a row
// anywhere but the end renumbers the icons after it.
struct Icon {
    const char* name;
    void (*draw)(Cell);
};

// Index = position in the sheet = the <sprite=N> number in texts.
const Icon kIcons[] = {
    {"coin", Coin},   {"gem", Gem},     {"timer", Timer},         {"size", Size},
    {"power", Power}, {"play", Play},   {"close", Close},         {"star", StarIcon},
    {"lock", Lock},   {"key", Key},     {"hourglass", Hourglass}, {"restart", Restart},
    {"zoom", Zoom},   {"video", Video}, {"plus", Plus},           {"check", Check},
    {"chest", Chest}, {"chest_open", ChestOpen}, {"magnet", Magnet},  {"gift", Gift},
    {"speed", Speed}, {"hand", Hand},     {"noads", NoAds},         {"wheel", WheelIcon},
};

// A button skin: drop shadow, the darker lower lip, the face and a top shine, nine-sliced.
struct Skin {
    const char* name;
    Color top, bottom, lip;
};

const Skin kSkins[] = {
    {"button_green", Color(0.55f, 0.92f, 0.35f), Color(0.30f, 0.76f, 0.22f), Color(0.16f, 0.50f, 0.14f)},
    {"button_purple", Color(0.72f, 0.48f, 1.0f), Color(0.52f, 0.26f, 0.90f), Color(0.32f, 0.14f, 0.60f)},
    {"button_yellow", Color(1.0f, 0.86f, 0.30f), Color(0.98f, 0.66f, 0.12f), Color(0.72f, 0.42f, 0.05f)},
    {"button_blue", Color(0.42f, 0.78f, 1.0f), Color(0.22f, 0.55f, 0.95f), Color(0.12f, 0.32f, 0.66f)},
    {"button_grey", Color(0.86f, 0.86f, 0.90f), Color(0.70f, 0.70f, 0.76f), Color(0.45f, 0.45f, 0.52f)},
    {"panel", Color(1, 1, 1), Color(0.92f, 0.93f, 0.97f), Color(0.70f, 0.72f, 0.82f)},
};
// Written to the JSON as the margin for nine-slicing. The face starts at x 8 with a corner radius
// of 34, so the curve ends at x 42, inside this border; a larger radius in DrawSkin needs a larger
// border.
constexpr int kSkinBorder = 44;

void DrawSkin(Image& img, int x0, const Skin& s) {
    const float r = 34;
    Cell c{img, x0, 0};
    c.Fill(RoundRect({64, 72}, {58, 52}, r), Color(0, 0, 0, 0.28f), Color(0, 0, 0, 0.28f));
    // Goes straight to the image because Cell::Fill here takes no softness. Its alpha rises from 0
    // at the top to 0.25 at the bottom, and the blurred edge ends at y 127, just inside the cell.
    img.Fill(RoundRect({64, 70}, {60, 54}, r), x0, 0, kCell, kCell, Color(0, 0, 0, 0.0f),
             Color(0, 0, 0, 0.25f), 6);
    // The lip ends at y 118 and the face at 108, so 10 pixels of lip show under it.
    c.Fill(RoundRect({64, 66}, {56, 52}, r), s.lip);
    c.Fill(RoundRect({64, 58}, {56, 50}, r), s.top, s.bottom);
    c.Fill(Intersect(RoundRect({64, 58}, {56, 50}, r), RoundRect({64, 30}, {46, 14}, 14)),
           Color(1, 1, 1, 0.30f));
}

bool WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as a bare newline on each platform. A failed open sets the
    // stream's fail state, which the return value passes on.
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace

// Draws the sheets in memory, writes the PNGs and then the JSON index. Returns 2 for a wrong
// argument count, 1 when a write fails and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uiart <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    const int iconCount = static_cast<int>(std::size(kIcons));
    const int columns = 8;
    // Rounds up so a part-filled row still gets its height: 24 icons need (24 + 7) / 8 = 3 rows.
    const int rows = (iconCount + columns - 1) / columns;
    Image icons(columns * kCell, rows * kCell);
    // Cells fill row by row: index 10 goes to column 2 of row 1, at x 256, y 128.
    for (int i = 0; i < iconCount; ++i)
        kIcons[i].draw(Cell{icons, (i % columns) * kCell, (i / columns) * kCell});

    const int skinCount = static_cast<int>(std::size(kSkins));
    Image skins(skinCount * kCell, kCell);
    for (int i = 0; i < skinCount; ++i) DrawSkin(skins, i * kCell, kSkins[i]);

    // Stops at the first failed write, so a new index is not written next to a sheet that failed.
    if (!sh::WritePng(out + "/icons.png", icons.width(), icons.height(), icons.rgba())) return 1;
    if (!sh::WritePng(out + "/buttons.png", skins.width(), skins.height(), skins.rgba())) return 1;

    const std::vector<SagaSprite>& saga = SagaSprites();
    const int sagaCount = static_cast<int>(saga.size());
    Image sagaSheet(columns * kCell, ((sagaCount + columns - 1) / columns) * kCell);
    // The column and row steps here have to match those in the saga JSON loop, or the index would
    // point to the wrong cells.
    for (int i = 0; i < sagaCount; ++i) saga[static_cast<size_t>(i)].draw(sagaSheet, (i % columns) * kCell, (i / columns) * kCell);
    if (!sh::WritePng(out + "/saga.png", sagaSheet.width(), sagaSheet.height(), sagaSheet.rgba())) return 1;

    std::string json = "{\n \"sheets\": [\n  {\"file\": \"icons.png\", \"sprites\": [\n";
    for (int i = 0; i < iconCount; ++i) {
        char line[200];
        // Names go in unescaped, so they must not hold quotes or backslashes, and snprintf cuts a
        // row that would pass 199 characters. The last row gets no comma, as JSON does not allow a
        // trailing one.
        std::snprintf(line, sizeof line,
                      "   {\"name\": \"%s\", \"inline\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}%s\n",
                      kIcons[i].name, i, (i % columns) * kCell, (i / columns) * kCell, kCell, kCell,
                      i + 1 < iconCount ? "," : "");
        json += line;
    }
    json += "  ]},\n  {\"file\": \"buttons.png\", \"sprites\": [\n";
    for (int i = 0; i < skinCount; ++i) {
        char line[200];
        // Skins lie in one row, so y is fixed at 0, and they carry the border but no inline
        // number.
        std::snprintf(line, sizeof line,
                      "   {\"name\": \"%s\", \"x\": %d, \"y\": 0, \"w\": %d, \"h\": %d, \"border\": %d}%s\n",
                      kSkins[i].name, i * kCell, kCell, kCell, kSkinBorder, i + 1 < skinCount ? "," : "");
        json += line;
    }
    json += "  ]},\n  {\"file\": \"saga.png\", \"sprites\": [\n";
    for (int i = 0; i < sagaCount; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, "   {\"name\": \"%s\", \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}%s\n",
                      saga[static_cast<size_t>(i)].name, (i % columns) * kCell, (i / columns) * kCell, kCell, kCell,
                      i + 1 < sagaCount ? "," : "");
        json += line;
    }
    json += "  ]}\n ]\n}\n";
    if (!WriteText(out + "/sprites.json", json)) {
        std::fprintf(stderr, "uiart: cannot write %s/sprites.json\n", out.c_str());
        return 1;
    }
    std::printf("uiart: %d icons, %d skins, %d saga map sprites written to %s\n", iconCount, skinCount, sagaCount, out.c_str());
    return 0;
}
