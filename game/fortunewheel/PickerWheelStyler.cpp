/*
 * Draws the wheel's face from a list of slots. Style removes the previous face, has DrawPiece
 * build one root per slot around the centre, then lays dividers and pegs along the slot borders.
 * Roots and holders sit at the centre and are only rotated, so their children are placed along a
 * straight outward axis. pieces_ keeps slot order, which PickerWheel relies on when it looks up
 * the drawn slot and its "Frame" child by name.
 */
#include "game/fortunewheel/PickerWheelStyler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrencyFormat.h"
#include "game/fortunewheel/WheelRules.h"
#include "game/fortunewheel/WheelShape.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

struct Scheme {
    const char* name;
    Color slices[4];  // alternate round the wheel
    Color jackpot;
};

// Colour schemes by the layout's background name.
const Scheme kSchemes[] = {
    {"classic",
     {Color::Hex(0xFF5A5F), Color::Hex(0xFFC23D), Color::Hex(0x3DB2FF), Color::Hex(0x5BD66B)},
     Color::Hex(0x8E4CF0)},
    {"royal",
     {Color::Hex(0x7C5CFF), Color::Hex(0xFF7AC8), Color::Hex(0x41C9E2), Color::Hex(0xFFB347)},
     Color::Hex(0xE53950)},
    {"gold",
     {Color::Hex(0xFF8A3D), Color::Hex(0x2EC4B6), Color::Hex(0xFFD23F), Color::Hex(0x3A86FF)},
     Color::Hex(0xD7263D)},
};

// An unknown background name falls back to the first scheme, so a slot is never left without
// colours.
const Scheme& SchemeFor(const std::string& name) {
    for (const Scheme& s : kSchemes)
        if (name == s.name) return s;
    return kSchemes[0];
}

// Alpha is kept, so the rim is as opaque as the slice it is made from.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The rect is a square with sides of twice the outer radius, enough to hold the whole circle. The
// default arguments give a full disc with no hole.
WheelShape* Shape(World& w, Transform* parent, const char* name, Color c, float outer, float inner = 0,
                  float start = 0, float sweep = 360) {
    GameObject* go = UiRect(w, parent, name, {0, 0}, {outer * 2, outer * 2});
    auto* s = go->AddComponent<WheelShape>();
    s->color = c;
    s->outerRadius = outer;
    s->innerRadius = inner;
    s->startDeg = start;
    s->sweepDeg = sweep;
    return s;
}

// The amount as the slot shows it.
std::string AmountText(const WheelPiece& p) {
    switch (p.rewardType) {
        case RewardType::Coins:
        case RewardType::Gems: return CurrencyFormat::FormatNumber(static_cast<double>(p.Amount));
        // These prizes are not counted: for a skin, Amount is what DrawPiece hands to
        // fetchSkinIcon, so it is not shown as a quantity.
        case RewardType::NoAds:
        case RewardType::Skin:
        case RewardType::SkinTrial: return "";
        default: return "x" + std::to_string(p.Amount);
    }
}

}  // namespace

void PickerWheelStyler::Style(const std::vector<WheelPiece>& data, int configurationIndex,
                              const std::string& background) {
    (void)configurationIndex;
    // The old face goes at the end of the frame; hidden and renamed now so nothing finds it.
    World& w = World::Current();
    for (std::vector<GameObject*>* list : {&pieces_, &lines_})
        for (GameObject* go : *list) {
            go->SetActive(false);
            go->SetName(go->name() + "(old)");
            w.Destroy(go);
        }
    // Cleared before the early return, so an empty list leaves a bare wheel and no pointers to
    // destroyed objects.
    pieces_.clear();
    lines_.clear();
    const int n = static_cast<int>(data.size());
    if (n == 0 || !wheelPiecesParent) return;
    const Vec2 size = wheel::PieceSize(n, pieceMinSize, pieceMaxSize) * pieceScale;
    for (int i = 0; i < n; ++i) DrawPiece(data[static_cast<size_t>(i)], i, n, size, background);

    // Dividers and pegs between the slots, over the slices.
    if (!linesParent) return;
    const float pieceAngle = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        GameObject* holder = UiRect(w, linesParent, "Line_" + std::to_string(i), {0, 0}, {0, 0});
        // Half a slot beyond the middle of slot i, on its border with the next: with 8 slots,
        // holder 0 stands at -22.5 degrees and holder 1 at -67.5.
        holder->transform()->SetLocalEulerAngles({0, 0, -(static_cast<float>(i) * pieceAngle + pieceAngle * 0.5f)});
        // Centred at half the radius and one radius long, so the line runs from the centre to the
        // rim.
        Image* line = UiPlainImage(w, holder->transform(), "Line", Color{1, 1, 1, 0.85f}, {0, radius * 0.5f},
                                   {7, radius}, 3);
        line->raycastTarget = false;
        Transform* pegAt = UiRect(w, holder->transform(), "Peg", {0, radius + 22}, {0, 0})->transform();
        // Created before the head so that the head covers it. It is 2 units larger and set 3 units
        // toward the centre, which leaves an edge showing.
        Shape(w, pegAt, "Shadow", Color{0, 0, 0, 0.3f}, 14)->transform()->SetLocalPosition({0, -3, 0});
        WheelShape* peg = Shape(w, pegAt, "Head", Color::Hex(0xFFF6D0), 12);
        peg->rimColor = Color::Hex(0xE0A526);
        lines_.push_back(holder);
    }
}

void PickerWheelStyler::DrawPiece(const WheelPiece& piece, int i, int n, Vec2 pieceSize,
                                  const std::string& background) {
    World& w = World::Current();
    const Scheme& scheme = SchemeFor(background);
    const float pieceAngle = 360.0f / static_cast<float>(n);
    // With an odd count the last slice would meet the first in the same colour.
    int shade = i % 4;
    // This applies when the count is one more than a multiple of four. With 5 slots, slot 4 would
    // get shade 0 next to slot 0; shade 2 differs from that and from shade 3 on slot 3.
    if (n % 4 != 0 && i == n - 1 && shade == 0) shade = 2;
    const Color base = piece.IsJackpot ? scheme.jackpot : scheme.slices[shade];

    GameObject* root = UiRect(w, wheelPiecesParent, "Piece_" + std::to_string(i), {0, 0}, {0, 0});
    // The root turns to the middle of its slot: with 8 slots, slot 2 stands at -90 degrees.
    root->transform()->SetLocalEulerAngles({0, 0, -static_cast<float>(i) * pieceAngle});
    // The slice reaches half a slot to either side of that middle, with 8 slots from -22.5 over a
    // sweep of 45, so neighbours meet without a gap.
    WheelShape* slice = Shape(w, root->transform(), "Slice", base, radius, 0, -pieceAngle * 0.5f, pieceAngle);
    slice->rimColor = Darker(base, 0.78f);

    // The slot's frame, outward along its middle: the icon, the label (child 1) and the
    // amount (child 2).
    GameObject* frame = UiRect(w, root->transform(), "Frame", {0, radius * 0.58f}, pieceSize);
    // Offsets and sizes below take the same scale that Style has already applied to pieceSize, so
    // the contents keep their proportion to the frame.
    const float s = pieceScale;
    Vec2 iconPos{0, 20 * s};
    float iconSize = 70 * s;
    Vec2 amountPos{0, -45 * s};
    bool showAmount = true;
    switch (piece.rewardType) {
        case RewardType::Coins:
            if (piece.IsJackpot) {
                iconSize = 95 * s;
                iconPos = {2 * s, 25 * s};
            }
            break;
        case RewardType::MagnetPowerUp:
        case RewardType::SuperMagnetPowerUp: iconSize = 95 * s; iconPos = {0, 18 * s}; break;
        case RewardType::TimerPowerUp:
        case RewardType::SuperTimerPowerUp: iconSize = 105 * s; iconPos = {3 * s, 18 * s}; break;
        case RewardType::NoAds: iconSize = 100 * s; iconPos = {2 * s, 10 * s}; showAmount = false; break;
        case RewardType::Skin:
        case RewardType::SkinTrial: iconSize = 140 * s * 0.8f; iconPos = {0, 0}; showAmount = false; break;
        default: break;
    }
    Image* icon = UiIcon(w, frame->transform(), "Icon", piece.Icon, iconPos, iconSize);
    icon->raycastTarget = false;
    // Amount tells the callback which skin to fetch; when it returns nothing, the slot keeps the
    // layout's own icon.
    if ((piece.rewardType == RewardType::Skin || piece.rewardType == RewardType::SkinTrial) && fetchSkinIcon)
        if (SpriteRef skin = fetchSkinIcon(piece.Amount)) icon->sprite = skin;
    Text* label = UiLabel(w, frame->transform(), "Label", piece.Label, 30 * s * 0.8f, {0, 70 * s},
                          {pieceSize.x * 1.4f, 40 * s});
    // An empty label is hidden, not left out, so the amount stays child 2 of the frame.
    label->gameObject()->SetActive(!piece.Label.empty());
    // At scale 1 the text size is 36.8 for a jackpot and 32 for other slots.
    Text* amount = UiLabel(w, frame->transform(), "Amount", AmountText(piece), (piece.IsJackpot ? 46 : 40) * s * 0.8f,
                           amountPos, {pieceSize.x * 1.5f, 54 * s});
    amount->gameObject()->SetActive(showAmount);
    if (piece.IsJackpot) amount->color = Color::Hex(0xFFE066);
    pieces_.push_back(root);
}

}  // namespace sh::game
