// The 2D layer: canvas batches in order over the finished 3D frame.

#include "engine/render/gl/GlApi.h"

#include <cmath>

#include "engine/render/gl/GlBackend.h"

namespace sh::gl {

// Replays the canvas batches in list order, so later ones cover earlier ones. An empty canvas
// returns before touching any GL state; otherwise depth testing and culling are still off on
// return, and a later 3D pass must enable what it needs.
void GlBackend::DrawCanvas(const Canvas2D& canvas, const FrameOut& out, int width, int height,
                           FrameStats& stats) {
    const auto& batches = canvas.Batches();
    const auto& vertices = canvas.Vertices();
    if (batches.empty() || vertices.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
    glViewport(out.x, out.y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const size_t bytes = vertices.size() * sizeof(Vertex2D);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
    canvasBytes_ = std::max(canvasBytes_, bytes);
    // Respecifying the store with null lets the driver hand out fresh memory instead of waiting
    // for draws still reading the old one. The size never shrinks here, so a smaller canvas reuses
    // the largest size so far.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(canvasBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());

    canvas_.Use();
    canvas_.Set("uScreen", Vec2(float(width), float(height)));
    int maskPass = 0;
    canvas_.Set("uMaskPass", maskPass);
    glBindVertexArray(canvasVao_);
    glActiveTexture(GL_TEXTURE0);

    // A canvas without masks skips the stencil clear and test altogether.
    const bool masks = std::any_of(batches.begin(), batches.end(), [](const Batch2D& b) {
        return b.kind != Batch2D::Kind::Draw || b.maskDepth > 0;
    });
    if (masks) {
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
    }
    unsigned boundTexture = 0;
    for (const Batch2D& b : batches) {
        if (b.vertexCount == 0) continue;
        if (b.scissor) {
            const ScreenRect& r = *b.scissor;
            const int x0 = int(std::floor(r.x)), x1 = int(std::ceil(r.x + r.width));
            const int y0 = int(std::floor(r.y)), y1 = int(std::ceil(r.y + r.height));
            glEnable(GL_SCISSOR_TEST);
            // Rects run down from the top, GL's rows up from the bottom, so the box starts at its
            // lower edge. With height 600, y 10.5 and rect height 20, the edges round outwards to
            // 10 and 31, giving row 569 above out.y and 21 rows.
            glScissor(out.x + x0, out.y + height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const unsigned tex = TextureId(b.texture);
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        const int wantMask = b.kind == Batch2D::Kind::Draw ? 0 : 1;
        // maskPass mirrors the uniform's value, so it is set only when the batch kind changes it.
        if (wantMask != maskPass) canvas_.Set("uMaskPass", maskPass = wantMask);
        if (masks) {
            switch (b.kind) {
                case Batch2D::Kind::Draw:
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    glStencilFunc(GL_EQUAL, b.maskDepth, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    break;
                case Batch2D::Kind::PushMask:
                    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    glStencilFunc(GL_EQUAL, b.maskDepth, 0xFF);
                    // A push raises only pixels already at its own depth, so nested masks
                    // intersect: a push at 0 leaves 1, and one at 1 leaves 2 only where both
                    // cover.
                    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                    break;
                case Batch2D::Kind::PopMask:
                    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    // A pop carries the depth outside its mask: with maskDepth 0 it finds the
                    // pixels at 1 and lowers them to 0.
                    glStencilFunc(GL_EQUAL, b.maskDepth + 1, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
                    break;
            }
        }
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++stats.drawCalls;
        stats.triangles += int(b.vertexCount / 3);
    }
    // The last batch may be a pop, which leaves colour writes off; that would also block later
    // draws and colour clears.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace sh::gl
