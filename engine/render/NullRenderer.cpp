#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace sh {

bool NullRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Log::Warning("render: no pixels to read from the headless renderer");
    rgba.clear();
    width = height = 0;
    return false;
}

void NullRenderer::Render(const FrameData&, const Canvas2D& canvas, FrameStats& stats) {
    // Nothing is drawn; the 2D triangles are still counted so headless stats stay meaningful.
    stats.triangles = int(canvas.Vertices().size() / 3);
}

}  // namespace sh
