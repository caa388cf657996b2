#pragma once
// The flat saga map's sheet: its level node, the glow of the node in play, and the
// decorations its zones scatter beside the path (trees, rocks, cacti, crystals, clouds...).

#include <vector>

#include "tools/uiart/Raster.h"

namespace uiart {

struct SagaSprite {
    const char* name;
    void (*draw)(Image& img, int x0, int y0);
};
// Every sprite of the sheet, in sheet order (128 pixels square each).
const std::vector<SagaSprite>& SagaSprites();

}  // namespace uiart
