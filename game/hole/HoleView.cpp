/*
 * Holds the one shared view, built on the first call.
 */
#include "game/hole/HoleView.h"

namespace sh::game {

HoleView& HoleView::Current() {
    static HoleView view;
    return view;
}

}  // namespace sh::game
