/*
 * Paints the saga map's sprites from layered distance shapes and lists them by name. The caller
 * takes the table from SagaSprites and calls an entry's draw with an image and a cell origin. The
 * drawing functions wrap those in a Cell, so their numbers are pixels from the cell's top left
 * corner with y downward. Layers go from back to front, since later fills cover earlier ones.
 */
#include "tools/uiart/SagaArt.h"

#include <cmath>

namespace uiart {

namespace {

// The sheet layout in UiArtMain.cpp steps by its own constant of this value. The two have to
// match, or sprites would overlap or leave gaps.
constexpr int kCell = 128;
const Color kInk(0.10f, 0.08f, 0.16f);

// Holds the image by reference, so it must not outlive it. Fills are bounded by the cell, so an
// outline that grows past the edge is cut off instead of touching the neighbouring sprite.
struct Cell {
    Image& img;
    int x0, y0;
    void Fill(const Shape& s, Color c, float soft = 1.0f) { img.Fill(s, x0, y0, kCell, kCell, c, c, soft); }
    void Fill(const Shape& s, Color top, Color bottom) { img.Fill(s, x0, y0, kCell, kCell, top, bottom); }
    void Inked(const Shape& s, Color top, Color bottom, float outline = 5) {
        // The grown ink goes down first and the face covers its middle, leaving a rim as wide as
        // outline. The face's soft edge then blends into ink and not into the transparent
        // background.
        Fill(Grow(s, outline), kInk);
        Fill(s, top, bottom);
    }
    void Inked(const Shape& s, Color c, float outline = 5) { Inked(s, c, c, outline); }
    void Shine(const Shape& s) { Fill(s, Color(1, 1, 1, 0.45f)); }
    // The soft shadow a decoration casts on the ground under it.
    void GroundShadow(Vec2 c, float halfWidth) {
        Fill(RoundRect(c, {halfWidth, 7}, 7), Color(0, 0, 0, 0.16f), 4.0f);
    }
};

// The level node: a white disc on a darker lip with a shine, tinted by the node's state.
void Node(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.Fill(Circle({64, 72}, 56), Color(0, 0, 0, 0.25f), 5.0f);
    c.Fill(Circle({64, 64}, 58), kInk);
    // The grey disc sits 8 pixels lower than the white one of equal radius, so a crescent of it
    // shows below as the lip.
    c.Fill(Circle({64, 68}, 53), Color(0.62f, 0.62f, 0.66f));
    c.Fill(Circle({64, 60}, 53), Color(1, 1, 1), Color(0.86f, 0.86f, 0.90f));
    c.Shine(Intersect(Circle({64, 60}, 53), RoundRect({64, 26}, {34, 12}, 12)));
}

// The glow round the node in play: a soft ring.
void Glow(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    for (int i = 0; i < 6; ++i) {
        // The rings step by 3 pixels but are 8 wide, so neighbours overlap and their low alphas
        // add up to a brighter middle that fades both ways.
        const float r = 44 + 3.0f * static_cast<float>(i);
        c.Fill(Ring({64, 64}, r, 8), Color(1, 1, 1, 0.18f), 6.0f);
    }
    c.Fill(Ring({64, 64}, 50, 5), Color(1, 1, 1, 0.85f), 2.0f);
}

void Tree(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 116}, 30);
    c.Inked(RoundRect({64, 100}, {8, 18}, 4), Color(0.66f, 0.42f, 0.24f), Color(0.50f, 0.30f, 0.16f));
    // Joining the circles before inking gives one outline round the whole crown; inking them one
    // by one would leave dark seams where they overlap.
    Shape crown = Union(Union(Circle({64, 50}, 32), Circle({40, 68}, 22)), Circle({88, 68}, 22));
    c.Inked(crown, Color(0.50f, 0.86f, 0.38f), Color(0.22f, 0.62f, 0.24f));
    c.Shine(Intersect(crown, Circle({52, 36}, 14)));
}

void Pine(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 118}, 26);
    c.Inked(RoundRect({64, 108}, {7, 12}, 3), Color(0.60f, 0.38f, 0.22f));
    Shape pine = Union(Union(Polygon({{64, 8}, {96, 52}, {32, 52}}), Polygon({{64, 30}, {104, 78}, {24, 78}})),
                       Polygon({{64, 54}, {110, 102}, {18, 102}}));
    c.Inked(pine, Color(0.36f, 0.74f, 0.52f), Color(0.14f, 0.46f, 0.36f));
    c.Fill(Polygon({{64, 14}, {76, 32}, {60, 32}}), Color(1, 1, 1, 0.35f));
}

void Bush(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 108}, 44);
    Shape bush = Union(Union(Circle({40, 84}, 24), Circle({88, 84}, 24)), Circle({64, 70}, 30));
    bush = Union(bush, RoundRect({64, 92}, {48, 14}, 10));
    c.Inked(bush, Color(0.46f, 0.82f, 0.40f), Color(0.24f, 0.58f, 0.26f));
    for (Vec2 b : {Vec2{46, 78}, Vec2{78, 70}, Vec2{70, 94}})
        c.Fill(Circle(b, 5), Color(0.98f, 0.36f, 0.42f));
    c.Shine(Intersect(bush, Circle({56, 56}, 12)));
}

void Flower(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 116}, 22);
    c.Fill(Segment({64, 112}, {64, 64}, 8), Color(0.26f, 0.62f, 0.26f));
    c.Inked(Polygon({{64, 100}, {92, 84}, {80, 106}}), Color(0.40f, 0.78f, 0.34f), 4);
    // This petal takes the slot at -90 degrees, straight up, so the loop starts at 1 and adds
    // those at -18, 54, 126 and 198.
    Shape petals = Circle({64, 28}, 16);
    for (int i = 1; i < 5; ++i) {
        const float a = (-90.0f + 72.0f * static_cast<float>(i)) * sh::kDeg2Rad;
        petals = Union(petals, Circle(Vec2{64, 46} + Vec2{std::cos(a), std::sin(a)} * 20, 16));
    }
    c.Inked(petals, Color(1.0f, 0.62f, 0.82f), Color(0.92f, 0.36f, 0.62f));
    c.Inked(Circle({64, 46}, 11), Color(1.0f, 0.90f, 0.35f), Color(0.96f, 0.66f, 0.15f), 3);
}

void Mushroom(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 114}, 30);
    c.Inked(RoundRect({64, 92}, {16, 22}, 8), Color(1.0f, 0.96f, 0.88f), Color(0.90f, 0.84f, 0.74f));
    // The box ends at y 80 and cuts the circle there, giving a dome with a flat underside. The
    // stem starts at y 70 and was drawn earlier, so the cap hides its top.
    Shape cap = Intersect(Circle({64, 78}, 50), RoundRect({64, 50}, {52, 30}, 20));
    c.Inked(cap, Color(1.0f, 0.40f, 0.38f), Color(0.84f, 0.18f, 0.24f));
    for (Vec2 d : {Vec2{44, 52}, Vec2{70, 38}, Vec2{88, 60}}) c.Fill(Circle(d, 8), Color(1, 1, 1, 0.92f));
}

void Cactus(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 118}, 28);
    Shape cactus = Union(RoundRect({64, 66}, {16, 50}, 16),
                         Union(Union(RoundRect({36, 64}, {9, 18}, 9), Segment({36, 80}, {56, 80}, 14)),
                               Union(RoundRect({92, 52}, {9, 18}, 9), Segment({92, 68}, {72, 68}, 14))));
    c.Inked(cactus, Color(0.52f, 0.84f, 0.44f), Color(0.26f, 0.60f, 0.30f));
    c.Fill(Segment({64, 26}, {64, 108}, 3), Color(0.20f, 0.48f, 0.24f, 0.6f));
    c.Inked(Circle({64, 16}, 7), Color(1.0f, 0.55f, 0.70f), 3);
}

void Rock(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 108}, 46);
    Shape rock = Polygon({{20, 100}, {30, 64}, {56, 44}, {84, 50}, {106, 76}, {110, 102}});
    c.Inked(rock, Color(0.78f, 0.78f, 0.84f), Color(0.52f, 0.52f, 0.60f));
    c.Fill(Polygon({{56, 44}, {84, 50}, {70, 70}, {44, 62}}), Color(1, 1, 1, 0.30f));
    c.Inked(Polygon({{84, 104}, {92, 86}, {108, 88}, {114, 104}}), Color(0.70f, 0.70f, 0.78f), 4);
}

void Palm(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({70, 118}, 24);
    Shape trunk = Union(Segment({70, 112}, {62, 76}, 12), Segment({62, 76}, {62, 46}, 11));
    c.Inked(trunk, Color(0.80f, 0.58f, 0.34f), Color(0.62f, 0.42f, 0.22f));
    // A tiny seed gives the loop a callable shape to join to, as calling an empty std::function
    // throws. The leaf strokes start at the same point and cover it.
    Shape leaves = Circle({62, 40}, 1);
    const Vec2 tips[5] = {{16, 52}, {30, 20}, {64, 8}, {100, 22}, {112, 54}};
    for (Vec2 t : tips) leaves = Union(leaves, Segment({62, 40}, t, 16));
    c.Inked(leaves, Color(0.40f, 0.82f, 0.40f), Color(0.18f, 0.58f, 0.28f));
    c.Inked(Union(Circle({56, 48}, 7), Circle({70, 48}, 7)), Color(0.56f, 0.36f, 0.20f), 3);
}

void Crystal(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 114}, 38);
    c.Inked(Polygon({{30, 110}, {22, 72}, {38, 52}, {50, 106}}), Color(0.86f, 0.72f, 1.0f), Color(0.58f, 0.40f, 0.92f), 4);
    c.Inked(Polygon({{78, 110}, {96, 62}, {110, 78}, {104, 110}}), Color(0.80f, 0.64f, 1.0f), Color(0.52f, 0.34f, 0.88f), 4);
    Shape big = Polygon({{44, 112}, {48, 40}, {64, 12}, {80, 40}, {84, 112}});
    c.Inked(big, Color(0.92f, 0.82f, 1.0f), Color(0.60f, 0.42f, 0.95f));
    c.Fill(Polygon({{64, 16}, {80, 40}, {72, 110}, {64, 110}}), Color(0.45f, 0.28f, 0.80f, 0.35f));
    c.Shine(Polygon({{52, 44}, {62, 24}, {60, 70}, {54, 70}}));
}

void Cloud(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    Shape cloud = Union(Union(Circle({44, 72}, 24), Circle({72, 58}, 30)), Circle({96, 76}, 20));
    cloud = Union(cloud, RoundRect({68, 84}, {46, 14}, 14));
    // Translate moves the copy down 6 pixels; the cloud drawn next hides most of it, leaving a
    // soft fringe below.
    c.Fill(Translate(cloud, {0, 6}), Color(0.30f, 0.45f, 0.70f, 0.20f), 4.0f);
    c.Inked(cloud, Color(1, 1, 1), Color(0.86f, 0.92f, 1.0f), 4);
}

void Shell(Image& img, int x0, int y0) {
    Cell c{img, x0, y0};
    c.GroundShadow({64, 110}, 40);
    Shape shell = Union(Intersect(Circle({64, 96}, 52), RoundRect({64, 70}, {54, 40}, 6)), RoundRect({64, 102}, {16, 8}, 4));
    c.Inked(shell, Color(1.0f, 0.80f, 0.70f), Color(0.96f, 0.58f, 0.50f));
    for (int i = -2; i <= 2; ++i) {
        // Spreads five ribs 24 degrees apart round straight up, from -138 to -42.
        const float a = (-90.0f + 24.0f * static_cast<float>(i)) * sh::kDeg2Rad;
        c.Fill(Segment({64, 100}, Vec2{64, 100} + Vec2{std::cos(a), std::sin(a)} * 62, 4), Color(0.86f, 0.44f, 0.40f, 0.7f));
    }
    c.Shine(Intersect(shell, Circle({48, 46}, 12)));
}

}  // namespace

const std::vector<SagaSprite>& SagaSprites() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The position decides a sprite's cell, and the name goes into the JSON index.
    static const std::vector<SagaSprite> sprites = {
        {"saga_node", Node},         {"saga_glow", Glow},       {"saga_tree", Tree},   {"saga_pine", Pine},
        {"saga_bush", Bush},         {"saga_flower", Flower},   {"saga_mushroom", Mushroom},
        {"saga_cactus", Cactus},     {"saga_rock", Rock},       {"saga_palm", Palm},   {"saga_crystal", Crystal},
        {"saga_cloud", Cloud},       {"saga_shell", Shell},
    };
    return sprites;
}

}  // namespace uiart
