#pragma once
// Builds the wheel's face for a layout: one coloured slice per slot with its icon, label and
// amount, the dividers and the pegs on the rim between them. Slot i is drawn i slots
// clockwise from the top, so a disc turned counter-clockwise by i slots shows it under the
// pointer.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/fortunewheel/WheelConfiguration.h"

namespace sh::game {

class PickerWheelStyler : public Behaviour {
public:
    Transform* wheelPiecesParent = nullptr;  // on the disc
    Transform* linesParent = nullptr;        // on the disc
    float radius = 380;                      // the slices' radius, canvas units
    Vec2 pieceMinSize{81, 146};
    Vec2 pieceMaxSize{144, 213};
    float pieceScale = 1.45f;  // our wheel is drawn larger than the slot sizes assume
    // The hole skin picture of a skin slot (by skin index); null when the shop is not wired.
    std::function<SpriteRef(int)> fetchSkinIcon;

    // The slot roots by index, after Style.
    const std::vector<GameObject*>& pieces() const { return pieces_; }

    void Style(const std::vector<WheelPiece>& data, int configurationIndex, const std::string& background);

private:
    void DrawPiece(const WheelPiece& piece, int i, int n, Vec2 pieceSize, const std::string& background);
    std::vector<GameObject*> pieces_;
    std::vector<GameObject*> lines_;
};

}  // namespace sh::game
