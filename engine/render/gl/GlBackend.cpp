/*
 * Draws submitted frames with OpenGL, owning the GPU copies of meshes and textures, the shadow map
 * and the render targets. Render draws the scene into the frame target, or into a smaller one when
 * it exceeds the pixel budget, and then scales it up; the canvas goes on top at full size. A
 * scaled frame may land straight in the window, while others wait in the frame target for Present.
 * frameAt_ tells ReadPixels and Present where the frame ended up. Init must succeed before the
 * rest is used, and the GL context must be current throughout, the destructor included.
 */
#include "engine/render/gl/GlBackend.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/gl/GlShaderSources.h"

namespace sh {

std::unique_ptr<Renderer> CreateGlRenderer(const GlRendererSettings& settings) {
    auto renderer = std::make_unique<gl::GlBackend>(settings);
    // A renderer that fails to start is destroyed here, while the context it used is still
    // current, and the caller gets null.
    if (!renderer->Init()) return nullptr;
    return renderer;
}

PixelSize ScenePixels(int width, int height, int pixelBudget) {
    const double area = double(std::max(width, 0)) * double(std::max(height, 0));
    // A budget of 0 or less turns scaling off. An empty frame also leaves here, which keeps the
    // division below away from a zero area.
    if (pixelBudget <= 0 || area <= double(pixelBudget)) return {width, height};
    // The budget counts pixels, so each side shrinks by the square root of the ratio: 1920x1080
    // with a budget of 921600 gives a scale of 2/3 and a scene of 1280x720.
    const double scale = std::sqrt(double(pixelBudget) / area);
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

// Tells whether a CPU rasteriser does the drawing, by looking for known names anywhere in the
// driver's renderer string, since drivers add details such as versions around them. Without a
// current context the string is null and the answer is false.
bool IsSoftwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    const std::string_view renderer(name);
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(soft) != std::string_view::npos) return true;
    return false;
}

namespace gl {

namespace {

// Vertex layout of sh::Vertex: position, normal, uv, packed colour.
void SetVertexLayout(bool instanced) {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    if (!instanced) return;
    // Attributes 4 to 8 advance once per instance instead of once per vertex. They are only
    // switched on here; their pointers are not set, so a draw with this layout has to point them
    // at instance data first.
    for (GLuint i = 4; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
}

bool FillMesh(GlMesh& m, const MeshData& data, bool dynamic, bool instanced = true) {
    // The first fill creates the objects and records the layout in the vertex array. The index
    // buffer is bound while that array is bound, so the array remembers it.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        SetVertexLayout(instanced);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
        // Binding the vertex array brings its index buffer back, but GL_ARRAY_BUFFER is not part
        // of that state and has to be bound by hand for the upload.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const size_t vb = data.vertices.size() * sizeof(Vertex), ib = data.indices.size() * sizeof(uint32_t);
    // Grow when needed; otherwise rewrite in place (dynamic meshes change every frame).
    if (vb > m.vertexBytes || !dynamic) {
        // For a dynamic mesh vertexBytes is the capacity, not the size in use: after 4000 bytes, a
        // rewrite with 1000 keeps the storage and replaces its first 1000. A static mesh is
        // reallocated to its exact size on each fill.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), data.vertices.data(), usage);
        m.vertexBytes = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), data.vertices.data());
    }
    if (ib > m.indexBytes || !dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), data.indices.data(), usage);
        m.indexBytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), data.indices.data());
    }
    // Limits drawing to the new indices when a dynamic buffer still holds older, longer data
    // behind them.
    m.indexCount = uint32_t(data.indices.size());
    // Left bound, this vertex array would take over the next index buffer that someone binds.
    glBindVertexArray(0);
    return true;
}

void FreeMesh(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    // With the handles back at zero a second FreeMesh does nothing, and a later FillMesh creates
    // new objects.
    m = {};
}

struct PixelFormat {
    GLenum internal, format;
    int bytes;
};
PixelFormat FormatOf(TextureFormat f) {
    // A one-channel texture is stored in red, so a shader finds an Alpha8 texture's value in r and
    // not in a.
    return f == TextureFormat::Alpha8 ? PixelFormat{GL_R8, GL_RED, 1} : PixelFormat{GL_RGBA8, GL_RGBA, 4};
}

// The hole's wall and floor as one unit mesh facing inward.
MeshData HoleWallMesh() {
    // The profile runs from the axis out along the floor at depth 1, then up the wall to the rim
    // at 0.
    const Vec2 profile[] = {{0, -1}, {1, -1}, {1, 0}};
    MeshData m = mesh::Lathe(profile, 48);
    // The surface is seen from inside, so both the normals and the winding are turned: triangle
    // (0, 1, 2) becomes (0, 2, 1). Turning just one of them would break either lighting or face
    // culling.
    for (Vertex& v : m.vertices) v.normal = -v.normal;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    return m;
}

}  // namespace

// Makes no GL calls; those wait for Init, which can report failure.
GlBackend::GlBackend(const GlRendererSettings& settings) : settings_(settings) {}

// Handles are tested before they are deleted, so this also cleans up after an Init that stopped
// halfway.
GlBackend::~GlBackend() {
    for (auto& [id, m] : meshes_) FreeMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    FreeMesh(holeWallMesh_);
    FreeMesh(ringMesh_);
    DestroyTarget();
    DestroySceneTarget();
    for (void* f : windowFences_)
        if (f) glDeleteSync(static_cast<GLsync>(f));
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (maskFbo_) glDeleteFramebuffers(1, &maskFbo_);
    if (maskTex_) glDeleteTextures(1, &maskTex_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    if (canvasVao_) glDeleteVertexArrays(1, &canvasVao_);
    if (canvasVbo_) glDeleteBuffers(1, &canvasVbo_);
}

bool GlBackend::Init() {
    // glGetString returns null when no context is current, which makes it a cheap test before
    // other GL calls.
    if (!glGetString(GL_VERSION)) {
        Log::Error("render: no GL context is current");
        return false;
    }
    gles_ = !gl::IsDesktopGl();
    const int version = gl::ContextVersion();
    // Versions are major * 10 + minor, so 33 is desktop GL 3.3 and 30 is GLES 3.0.
    if ((gles_ && version < 30) || (!gles_ && version < 33)) {
        Log::Error("render: GL ", version / 10, ".", version % 10, (gles_ ? " ES" : ""),
                   " is too old; need GL 3.3 or GLES 3.0");
        return false;
    }
    // The fixed programs now; the lit and shadow variants are built when first drawn with
    // (each costs the driver a megabyte or more, and a level needs only a few of them).
    bool ok = sky_.Build("sky", kSkyVertex, kSkyFragment, gles_);
    // Build stands left of && so that the remaining programs are still built after one fails, and
    // a single start reports on them all.
    ok = holeWall_.Build("hole wall", kHoleWallVertex, kHoleWallFragment, gles_) && ok;
    ok = ring_.Build("ring", kRingVertex, kRingFragment, gles_) && ok;
    ok = canvas_.Build("canvas", kCanvasVertex, kCanvasFragment, gles_) && ok;
    if (!ok) return false;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    // A single white texel stands in for a missing texture (see TextureId), so shaders can sample
    // without a special case.
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    const uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps; without this line the one-level texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &canvasVao_);
    glGenBuffers(1, &canvasVbo_);
    glBindVertexArray(canvasVao_);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(3);
    // The integer variant hands the flags to the shader as they are; glVertexAttribPointer would
    // turn them into floats.
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(offsetof(Vertex2D, flags)));
    glBindVertexArray(0);

    // These two meshes are filled without the per-instance attributes, so they can be drawn with
    // no instance data bound.
    FillMesh(holeWallMesh_, HoleWallMesh(), false, false);
    FillMesh(ringMesh_, mesh::Annulus(1.0f, 2.0f, 96), false, false);
    canvas_.Use();
    // A sampler's texture unit is stored in the program, so setting it once is enough;
    // DrawTextureQuad then binds its texture to unit 0.
    canvas_.Set("uTexture", 0);
    glUseProgram(0);
    if (!EnsureShadowMap()) return false;
    // A frame drawn straight into the window needs its stencil for the canvas's masks.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The loop above emptied the error queue, so the check after these queries answers for them
    // alone.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint stencilKind = GL_NONE, stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &stencilKind);
    // Asking for the size of an absent attachment is a GL error, hence the question about its kind
    // first.
    if (stencilKind != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencilBits);
    // A failed query or fewer than 8 bits does not stop the start. It makes IntoWindow turn down
    // frames whose canvas uses masks, and those go through the frame target.
    windowStencil_ = glGetError() == GL_NO_ERROR && stencilBits >= 8;
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("render: GL error ", err, " while starting");
    return true;
}

bool GlBackend::EnsureShadowMap() {
    // The size is clamped before the comparison and the allocation, so an out-of-range setting
    // does not cause a new allocation on each call: 10000 becomes 8192 and then matches
    // shadowSize_.
    const int size = std::clamp(settings_.shadowMapSize, 16, 8192);
    if (shadowTex_ && shadowSize_ == size) return true;
    if (!shadowTex_) {
        glGenTextures(1, &shadowTex_);
        glGenFramebuffers(1, &shadowFbo_);
    }
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // A change of size gives the same texture new storage, so its id and its place in the
    // framebuffer stay valid.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, not the
    // depth itself, so the shader must use a shadow sampler. With linear filtering, drivers
    // usually blend the neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment. Unless drawing to and reading from colour are switched off,
    // desktop GL may call this framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Error("render: the shadow map framebuffer is incomplete");
    return complete;
}

bool GlBackend::EnsureShadowMask() {
    // The mask matches the shadow map texel for texel, so it follows shadowSize_, which
    // EnsureShadowMap must have set before.
    if (maskTex_ && maskSize_ == shadowSize_) return true;
    if (!maskTex_) {
        glGenTextures(1, &maskTex_);
        glGenFramebuffers(1, &maskFbo_);
    }
    maskSize_ = shadowSize_;
    glBindTexture(GL_TEXTURE_2D, maskTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, maskSize_, maskSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maskTex_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unlike the shadow map, the mask can be done without. Its handles go back to zero, so a later
    // call starts afresh instead of taking a half-made mask for a good one.
    if (!complete) {
        Log::Error("render: the shadow mask framebuffer is incomplete; shadows are filtered per pixel");
        glDeleteFramebuffers(1, &maskFbo_);
        glDeleteTextures(1, &maskTex_);
        maskFbo_ = maskTex_ = 0;
        maskSize_ = 0;
    }
    return complete;
}

bool GlBackend::EnsureTarget(int width, int height) {
    const bool scaled = !(ScenePixels(width, height, settings_.scenePixelBudget) == PixelSize{width, height});
    // A scaled scene is drawn elsewhere, and this target then receives just a full-frame quad and
    // the canvas, so samples would cost memory for little gain.
    int samples = settings_.msaaSamples > 1 && !scaled ? settings_.msaaSamples : 0;
    if (samples) {
        GLint maxSamples = 0;
        // The driver may offer fewer samples than asked: 8 wanted with a limit of 4 gives 4. A
        // result of 1 counts as none.
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, int(maxSamples));
        if (samples < 2) samples = 0;
    }
    // Compares the sample count after the limit was applied; comparing the wished-for count would
    // rebuild the target each frame on a driver that offers less.
    if (target_.drawFbo && target_.width == width && target_.height == height && target_.samples == samples)
        return true;
    DestroyTarget();
    GlTarget& t = target_;
    t.width = width;
    t.height = height;
    t.samples = samples;
    glGenFramebuffers(1, &t.resolveFbo);
    glGenTextures(1, &t.resolveTex);
    glBindTexture(GL_TEXTURE_2D, t.resolveTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveTex, 0);
    // With samples, drawing goes to a multisampled renderbuffer that Render later resolves into
    // the texture. Without, both names refer to one framebuffer, and DestroyTarget and Render
    // compare them to tell the cases apart.
    if (samples) {
        glGenFramebuffers(1, &t.drawFbo);
        glGenRenderbuffers(1, &t.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    } else {
        t.drawFbo = t.resolveFbo;
    }
    glGenRenderbuffers(1, &t.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
    // Depth and stencil must have the colour buffer's sample count, or the framebuffer is
    // incomplete.
    if (samples)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // In both cases the framebuffer still bound here is drawFbo: the multisampled one bound just
    // above, or the resolve framebuffer that doubles as it.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Error("render: the ", width, "x", height, " frame target is incomplete");
        // Clears the handles and sizes too, so the next frame tries again instead of finding a
        // match.
        DestroyTarget();
    }
    return complete;
}

// Makes the smaller target for a scaled scene, or keeps it when the size is unchanged. Keeping it
// matters beyond the cost: its picture may be shown again in the next frame. It has no
// multisampling, so one framebuffer serves as both drawFbo and resolveFbo.
bool GlBackend::EnsureSceneTarget(PixelSize size) {
    GlTarget& t = sceneTarget_;
    if (t.drawFbo && t.width == size.width && t.height == size.height) return true;
    DestroySceneTarget();
    t.width = size.width;
    t.height = size.height;
    glGenFramebuffers(1, &t.drawFbo);
    t.resolveFbo = t.drawFbo;
    glGenTextures(1, &t.resolveTex);
    glBindTexture(GL_TEXTURE_2D, t.resolveTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The linear filter smooths the picture when Render stretches it to the frame's size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveTex, 0);
    glGenRenderbuffers(1, &t.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Error("render: the ", size.width, "x", size.height, " scene target is incomplete");
        DestroySceneTarget();
    }
    return complete;
}

void GlBackend::DestroySceneTarget() {
    GlTarget& t = sceneTarget_;
    // The memo describes the pixels of this texture. If it outlived them, Render could take a new,
    // empty target for the remembered scene and skip drawing.
    sceneMemo_.Forget();
    if (t.drawFbo) glDeleteFramebuffers(1, &t.drawFbo);
    if (t.resolveTex) glDeleteTextures(1, &t.resolveTex);
    if (t.depthRb) glDeleteRenderbuffers(1, &t.depthRb);
    t = {};
}

void GlBackend::DestroyTarget() {
    GlTarget& t = target_;
    // When both names are the same framebuffer, the next line deletes it, so it is not deleted
    // twice.
    if (t.drawFbo && t.drawFbo != t.resolveFbo) glDeleteFramebuffers(1, &t.drawFbo);
    if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
    if (t.resolveTex) glDeleteTextures(1, &t.resolveTex);
    if (t.colorRb) glDeleteRenderbuffers(1, &t.colorRb);
    if (t.depthRb) glDeleteRenderbuffers(1, &t.depthRb);
    t = {};
}

bool GlBackend::UploadMesh(uint32_t id, const MeshData& data, MeshUsage usage, bool) {
    GlMesh& mesh = meshes_[id];
    // Meshes and textures share one counter, so a rewrite gets a version that SceneMemo has not
    // stored and the scene is drawn again.
    mesh.version = ++uploads_;
    return FillMesh(mesh, data, usage == MeshUsage::Dynamic);
}

void GlBackend::ReleaseMesh(uint32_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    FreeMesh(it->second);
    meshes_.erase(it);
}

bool GlBackend::UploadTexture(uint32_t id, const TextureDesc& desc, const void* pixels) {
    GlTexture& t = textures_[id];
    t.desc = desc;
    t.version = ++uploads_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    const PixelFormat f = FormatOf(desc.format);
    // Rows are taken as tightly packed. With GL's default alignment of 4, a 5-pixel row of an
    // Alpha8 texture would be read as 8 bytes and the image would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), desc.width, desc.height, 0, f.format, GL_UNSIGNED_BYTE,
                 pixels);
    const GLint mag = desc.linearFilter ? GL_LINEAR : GL_NEAREST;
    // The minifying filter may name mipmaps only if they are generated; otherwise the texture is
    // incomplete.
    GLint min = mag;
    if (desc.mipmaps) {
        min = desc.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return true;
}

bool GlBackend::UpdateTextureRegion(uint32_t id, const TextureDesc& desc, int x, int y, int width, int height,
                                    const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    const PixelFormat f = FormatOf(desc.format);
    // The id stays the same, so the new version is the one sign that a remembered scene using this
    // texture is out of date.
    it->second.version = ++uploads_;
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, f.format, GL_UNSIGNED_BYTE, pixels);
    // The smaller levels are rebuilt from level 0; otherwise distant surfaces would keep the old
    // texels.
    if (desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

void GlBackend::ReleaseTexture(uint32_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

uint64_t GlBackend::MeshVersion(uint32_t id) const {
    auto it = meshes_.find(id);
    // A released mesh drops from its version to 0, which SceneMemo sees as a change just like a
    // rewrite.
    return it == meshes_.end() ? 0 : it->second.version;
}

uint64_t GlBackend::TextureVersion(uint32_t id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second.version;
}

bool GlBackend::SceneTargetHolds(const FrameData& frame) const {
    return sceneMemo_.Matches(
        frame, [this](uint32_t id) { return MeshVersion(id); }, [this](uint32_t id) { return TextureVersion(id); });
}

void GlBackend::RememberScene(const FrameData& frame) {
    // Called once the cameras are drawn, so the memo describes what the scene target now holds.
    sceneMemo_.Remember(
        frame, [this](uint32_t id) { return MeshVersion(id); }, [this](uint32_t id) { return TextureVersion(id); });
}

unsigned GlBackend::TextureId(TextureHandle handle) const {
    auto it = textures_.find(handle.id);
    return it == textures_.end() ? whiteTex_ : it->second.id;
}

void GlBackend::MarkPass(double& slot) {
    // Adds the time since the previous mark to slot and starts the next interval, so marks at 2 ms
    // and 5 ms record 2 and 3. A pass without its own mark is charged to the next one. Adding
    // rather than assigning lets a slot be marked repeatedly in a frame.
    if (!PassTiming()) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    slot += std::chrono::duration<double, std::milli>(now - passMark_).count();
    passMark_ = now;
}

bool GlBackend::IntoWindow(const FrameData& frame, const Canvas2D& canvas) const {
    // Decides whether the frame can skip the frame target. A false answer costs a copy but loses
    // nothing, since Present then shows the frame. Fractional positions, a size other than the
    // frame's, and places reaching outside the window are refused: 800x600 at (0, 0.5) goes
    // through the target.
    const WindowOutput& out = WindowOutputFor();
    if (!out.set || out.width <= 0 || out.height <= 0) return false;
    const ScreenRect& t = out.target;
    // Only a frame that fills its place pixel for pixel (the canvas is laid out in its pixels).
    if (t.x != std::floor(t.x) || t.y != std::floor(t.y) || t.width != float(frame.width) ||
        t.height != float(frame.height) || t.x < 0 || t.y < 0 || t.x + t.width > float(out.width) ||
        t.y + t.height > float(out.height))
        return false;
    // With a usable window stencil the canvas may contain anything. Without one, a single mask
    // batch, or a draw inside a mask, is enough to refuse.
    if (windowStencil_) return true;
    const auto& batches = canvas.Batches();
    return std::none_of(batches.begin(), batches.end(), [](const Batch2D& b) {
        return b.kind != Batch2D::Kind::Draw || b.maskDepth > 0;
    });
}

void GlBackend::Render(const FrameData& frame, const Canvas2D& canvas, FrameStats& stats) {
    sceneSize_ = ScenePixels(frame.width, frame.height, settings_.scenePixelBudget);
    const bool scaled = !(sceneSize_ == PixelSize{frame.width, frame.height});
    // A scaled scene has a target of its own, so the frame's own pixels (the scaled-up scene
    // and the canvas) can go straight into the window: no frame target, no copy of it to the
    // window, and one drawing less a CPU rasteriser must finish before the next can read it.
    const bool intoWindow = scaled && IntoWindow(frame, canvas);
    // Stays None if a target below cannot be made and Render returns early; ReadPixels then
    // returns false and Present shows black.
    frameAt_ = FrameAt::None;
    // Two slots are used in turn, so this one holds the fence from two completed frames back, if
    // that frame went into the window. Waiting on it keeps the CPU from queuing frames far ahead
    // of the GPU. The flush bit makes sure the fence has been submitted, and after one second the
    // frame goes on regardless.
    if (void*& before = windowFences_[windowFence_]) {
        glClientWaitSync(static_cast<GLsync>(before), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        glDeleteSync(static_cast<GLsync>(before));
        before = nullptr;
    }
    // The frame target is not needed in this mode, so its memory is given back; EnsureTarget makes
    // it again when a later frame needs it.
    if (intoWindow) DestroyTarget();
    else if (!EnsureTarget(frame.width, frame.height)) return;
    if (scaled && !EnsureSceneTarget(sceneSize_)) return;
    sceneFbo_ = scaled ? sceneTarget_.drawFbo : target_.drawFbo;
    if (PassTiming()) {
        // Waits out earlier work so that it is not charged to the first pass.
        glFinish();
        passMark_ = std::chrono::steady_clock::now();
    }
    // A scaled scene keeps its own target, so a frame whose scene is the one it holds (a
    // start screen or a popup over a level at rest) only draws the interface over it again.
    stats.sceneReused = scaled && SceneTargetHolds(frame);
    if (!stats.sceneReused) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        // glClear obeys the scissor and the write masks, so settings left over from earlier
        // drawing would leave parts of the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        MarkPass(stats.passMs.clear);

        std::vector<const Camera*> cameras;
        for (const Camera& c : frame.cameras)
            if (c.enabled) cameras.push_back(&c);
        // Lower depths are drawn first and higher ones over them. The stable sort keeps cameras of
        // equal depth in the order they were submitted.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        for (const Camera* c : cameras) DrawCamera(frame, *c, stats);
        // Only a scaled scene can be kept: an unscaled one shares its target with the canvas,
        // which is about to be drawn over it.
        if (scaled) RememberScene(frame);
    }

    FrameOut out{target_.drawFbo, 0, 0};
    if (intoWindow) {
        const WindowOutput& window = WindowOutputFor();
        const ScreenRect& t = window.target;
        // The target rectangle counts from the window's top, GL from the bottom: in a window 1000
        // high, a frame 800 high at y = 50 starts 1000 - 50 - 800 = 150 from the bottom.
        out = {0, int(t.x), window.height - int(t.y) - frame.height};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (t.x > 0 || t.y > 0 || t.width < float(window.width) || t.height < float(window.height)) {
            glViewport(0, 0, window.width, window.height);
            glClearColor(0, 0, 0, 1);  // black round a letter-boxed frame
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Kept for ReadPixels, which has to find the frame inside the window; the output setting
        // may have changed by then.
        windowFrameX_ = out.x;
        windowFrameY_ = out.y;
        windowFrameWidth_ = frame.width;
        windowFrameHeight_ = frame.height;
    }
    if (scaled) {
        // The whole frame is covered, so it needs no clear of its own. Drawn as a quad by the
        // canvas program, which a CPU rasteriser runs as one short compiled shader (a scaling
        // blit costs it more), and which needs no program of its own.
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        glViewport(out.x, out.y, frame.width, frame.height);
        glDisable(GL_SCISSOR_TEST);
        DrawTextureQuad(sceneTarget_.resolveTex, {0, 0, float(frame.width), float(frame.height)}, frame.width,
                        frame.height);
        MarkPass(stats.passMs.upscale);
    }
    // The canvas comes after the scaling and in the frame's own pixels, so the interface stays
    // sharp over a scaled scene.
    DrawCanvas(canvas, out, frame.width, frame.height, stats);
    MarkPass(stats.passMs.canvas);

    // Merges the samples into the texture that Present and ReadPixels use. The rectangles are the
    // same size because a multisampled blit cannot be relied on to scale.
    if (!intoWindow && target_.drawFbo != target_.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFbo);
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    MarkPass(stats.passMs.resolve);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set last, once the picture is complete.
    frameAt_ = intoWindow ? FrameAt::Window : FrameAt::Target;
    // The fence follows the frame's last drawing command, so passing it means the GPU has finished
    // the frame.
    if (intoWindow) windowFences_[windowFence_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    windowFence_ ^= 1;
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("render: GL error ", err, " in the frame");
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (frameAt_ == FrameAt::None) {
        Log::Warning("render: ReadPixels before any frame was drawn");
        return false;
    }
    const bool window = frameAt_ == FrameAt::Window;
    width = window ? windowFrameWidth_ : target_.width;
    height = window ? windowFrameHeight_ : target_.height;
    // The cast comes first so that the product is computed in size_t and not in int.
    rgba.resize(size_t(width) * height * 4);
    // The window's default read buffer is the one drawn into (the back buffer when it has one).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window ? 0 : target_.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(window ? windowFrameX_ : 0, window ? windowFrameY_ : 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in: with height 5, row 0 trades with 4 and 1 with 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

void GlBackend::Finish() {
    glFinish();
}

// Shows the frame target in the window, does nothing if the frame was drawn there already, and
// leaves the window black if no frame was finished.
void GlBackend::Present(int windowWidth, int windowHeight, const ScreenRect& target) {
    if (frameAt_ == FrameAt::Window) return;  // already there
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    // Black round a letter-boxed frame; a frame over the whole window leaves nothing to clear.
    const bool hasFrame = frameAt_ == FrameAt::Target;
    const bool covers = hasFrame && target.x <= 0 && target.y <= 0 &&
                        target.x + target.width >= float(windowWidth) && target.y + target.height >= float(windowHeight);
    if (!covers) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!hasFrame) return;
    // The frame goes to the window as a textured quad drawn by the canvas program rather than
    // by a blit: the window's pixel format differs from the frame target's, and a software
    // driver turns such a blit into shaders of its own, compiled at every start.
    DrawTextureQuad(target_.resolveTex, target, windowWidth, windowHeight);
}

// Fills rect with the texture, replacing what is there. The rectangle is in pixels from the top
// left of a width by height area, and the caller must already have bound the framebuffer and set
// the viewport to that area.
void GlBackend::DrawTextureQuad(unsigned texture, const ScreenRect& rect, int width, int height) {
    const float x0 = rect.x, x1 = rect.x + rect.width;
    const float y0 = rect.y, y1 = rect.y + rect.height;
    // The top corners take v = 1 because a texture that was rendered into has its bottom row at v
    // = 0.
    const Vertex2D quad[6] = {{{x0, y0}, {0, 1}}, {{x1, y0}, {1, 1}}, {{x1, y1}, {1, 0}},
                              {{x0, y0}, {0, 1}}, {{x1, y1}, {1, 0}}, {{x0, y1}, {0, 0}}};
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
    // canvasBytes_ is the buffer's capacity, so storage is allocated only when the six vertices do
    // not fit.
    if (canvasBytes_ < sizeof quad) {
        canvasBytes_ = sizeof quad;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(canvasBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    // Scene and canvas drawing may leave these tests and blending on; here they could drop parts
    // of the quad or mix it with old pixels.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    canvas_.Use();
    canvas_.Set("uScreen", Vec2(float(width), float(height)));
    canvas_.Set("uMaskPass", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(canvasVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);  // the next frame draws into it
}

}  // namespace gl
}  // namespace sh
