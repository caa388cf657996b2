#pragma once
// The floating "+power" text shown where a weapon dropped in: a pooled template with its text
// and alpha; the pool takes it back after a second. Its icon is the power bolt, or the coin
// for a bonus item.

#include <string>

#include "engine/core/Behaviour.h"

namespace sh::game {

class PowerTextReferences : public Behaviour {
public:
    std::string text;
    float canvasGroupAlpha = 1;
    bool coinLook = false;  // a bonus item shows coins in the coin style

    // Copies text and alpha to whatever draws it (a world label), when there is one.
    void Apply();
};

}  // namespace sh::game
