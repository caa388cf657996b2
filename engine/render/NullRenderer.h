#pragma once
// The renderer for headless runs: takes every call, checks it like the real one, draws
// nothing and needs no GL.

#include "engine/render/Renderer.h"

namespace sh {

class NullRenderer final : public Renderer {
public:
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool IsHeadless() const override { return true; }

protected:
    bool UploadMesh(uint32_t, const MeshData&, MeshUsage, bool) override { return true; }
    void ReleaseMesh(uint32_t) override {}
    bool UploadTexture(uint32_t, const TextureDesc&, const void*) override { return true; }
    bool UpdateTextureRegion(uint32_t, const TextureDesc&, int, int, int, int, const void*) override {
        return true;
    }
    void ReleaseTexture(uint32_t) override {}
    void Render(const FrameData& frame, const Canvas2D& canvas, FrameStats& stats) override;
};

}  // namespace sh
