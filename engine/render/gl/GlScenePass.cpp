// The 3D part of a frame: per camera the shadow map, the sky, opaque items, the hole and
// its ring, then transparent items.

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShadowFit.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlShaderSources.h"

namespace sh::gl {

namespace {
const Color kDefaultEdge{1.0f, 0.55f, 0.15f};

// Unit vector from a surface to the light. When the direction has no length it gives straight up,
// so the shaders' dot products still get a unit vector.
Vec3 TowardLight(const FrameData& frame) {
    Vec3 d = -frame.light.direction.Normalized();
    return d.LengthSq() > 0 ? d : Vec3{0, 1, 0};
}

// Which winding counts as front comes from glFrontFace: GL_CCW for the light's view, GL_CW for the
// camera's. A CullMode thus hits the same side of a mesh in both.
void SetCull(CullMode mode) {
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}
}  // namespace

// Refills the one instance buffer that the shadow, mask and camera draws share. A pass must issue
// its draws before the next upload, since firstInstance indexes only the latest list.
void GlBackend::UploadInstances(const std::vector<InstanceData>& instances) {
    const size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphan the old storage so the driver need not wait for the previous pass.
    instanceBytes_ = std::max(bytes, instanceBytes_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceBytes_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

// Starts a draw at firstInstance by moving the attribute pointers. They are stored in the bound
// vertex array, so bind the mesh's vao first. With firstInstance 10 the base is ten strides in,
// and matrix column 2 sits 32 bytes after it.
void GlBackend::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = size_t(firstInstance) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * i));
    glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
}

// Picks the shader features a material needs from its own settings and from what the pass offers
// in passFlags_, which must be set first. The result is both the cache key in Variant and the
// input to VariantDefines.
int GlBackend::VariantFlags(const Material& m, bool shadowPass, bool small) const {
    int flags = 0;
    if (m.GetFloat(Material::kDissolveValue, 0.0f) > 0.0f) flags |= kFlagDissolve;
    if (passFlags_ & kFlagHoleOn) {
        flags |= kFlagHoleOn;
        if (m.cutByHole) flags |= kFlagCutByHole;
    }
    // Depth needs only what can discard a fragment; stopping here lets materials that differ in
    // texture or lighting share one shadow program.
    if (shadowPass) return flags;
    if (m.texture.Valid()) flags |= kFlagTextured;
    if (m.HasColor(Material::kColorA) || m.HasColor(Material::kColorB)) flags |= kFlagGradient;
    if (m.lit) {
        flags |= kFlagLit;
        // A receiver gets one shadow source: the mask if the material wants it and the pass drew
        // one, else a compare per vertex for small items, else the filtered compare per pixel.
        if (m.receiveShadows && (passFlags_ & kFlagShadows)) {
            if (m.shadowMask && (passFlags_ & kFlagShadowMask)) flags |= kFlagShadowMask;
            else flags |= small ? kFlagVertexShadows : kFlagShadows;
        }
    }
    if (passFlags_ & kFlagFogOn) flags |= kFlagFogOn;
    if (!m.IsTransparent()) flags |= kFlagOpaque;
    return flags;
}

// Compiles on first use and caches by flags. Returns null when the build fails, and DrawBatches
// then skips the draw.
GlProgram* GlBackend::Variant(int flags, bool shadowPass) {
    auto& cache = shadowPass ? shadowVariants_ : litVariants_;
    auto it = cache.find(flags);
    if (it != cache.end()) return &it->second->program;
    // Both kinds share failedVariants_, so bit 30 keeps a failed shadow build from blocking a lit
    // build with equal flags; feature flags must stay below it. Remembering the failure avoids a
    // new compile at each draw.
    const int failKey = flags | (shadowPass ? 1 << 30 : 0);
    if (failedVariants_.count(failKey)) return nullptr;
    auto v = std::make_unique<CompiledVariant>();
    const bool ok =
        shadowPass ? v->program.Build("shadow", kShadowVertex, kShadowFragment, gles_, VariantDefines(flags))
                   : v->program.Build("lit", kLitVertex, kLitFragment, gles_, VariantDefines(flags));
    if (!ok) {
        failedVariants_.insert(failKey);
        return nullptr;
    }
    // Uniform calls act on the current program. Sampler units last as program state, so once is
    // enough; the numbers must match the units DrawCamera binds.
    v->program.Use();
    if (!shadowPass) {
        v->program.Set("uTexture", 0);
        v->program.Set("uShadowMap", 1);
        v->program.Set("uShadowMask", 2);
    }
    // Taken before the move, which empties v; the variant itself keeps its heap address while the
    // cache grows.
    GlProgram* program = &v->program;
    cache.emplace(flags, std::move(v));
    return program;
}

void GlBackend::ApplyPassUniforms(GlProgram& program, bool shadowPass) {
    const PassUniforms& u = passUniforms_;
    program.Set("uHole", u.hole);
    if (shadowPass) {
        program.Set("uViewProj", u.lightViewProj);
        return;
    }
    program.Set("uViewProj", u.viewProj);
    program.Set("uLightViewProj", u.lightViewProj);
    program.Set("uLightDir", u.lightDir);
    program.SetRgb("uLightColor", u.lightColor);
    program.SetRgb("uAmbient", u.ambient);
    program.Set("uShadow", u.shadow);
    program.Set("uCameraPos", u.cameraPos);
    program.Set("uFog", u.fog);
    program.SetRgb("uFogColor", u.fogColor);
    program.Set("uHoleDepth", u.holeDepth);
}

void GlBackend::SetMaterial(GlProgram& program, const Material& m, bool shadowPass) {
    const float dissolve = m.GetFloat(Material::kDissolveValue, 0.0f);
    if (dissolve > 0.0f)
        program.Set("uDissolve", Vec3(dissolve, m.GetFloat(Material::kDissolveScale, 4.0f), 0.0f));
    if (shadowPass) {
        // Faces turned from the light never hold the nearest depth of a closed mesh.
        SetCull(m.cull);
        return;
    }
    if (m.texture.Valid()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
    }
    if (m.HasColor(Material::kColorA) || m.HasColor(Material::kColorB)) {
        program.Set("uColorA", m.GetColor(Material::kColorA, m.color));
        program.Set("uColorB", m.GetColor(Material::kColorB, m.color));
    }
    program.SetRgb("uEdgeColor",
                   dissolve > 0.0f ? m.GetColor(Material::kEdgeColor, kDefaultEdge) : Color::Black());
    program.Set("uColor", m.color);
    program.SetRgb("uEmissive", m.emissive);
    SetCull(m.cull);
    if (m.blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else if (m.blend == BlendMode::Transparent)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws in list order and switches program or material only where neighbours differ. The instances
// must be uploaded, and passFlags_, passUniforms_ and passStamp_ set for this pass.
void GlBackend::DrawBatches(const std::vector<DrawBatch>& batches, bool shadowPass, FrameStats& stats) {
    boundMaterial_ = nullptr;
    GlProgram* program = nullptr;
    int programFlags = -1;
    bool boundSmall = false;
    for (const DrawBatch& b : batches) {
        auto it = meshes_.find(b.mesh.id);
        if (it == meshes_.end() || it->second.indexCount == 0) continue;
        if (b.material != boundMaterial_ || b.small != boundSmall) {
            const int flags = VariantFlags(*b.material, shadowPass, b.small);
            // Materials with equal flags share a program, so only their uniforms are set again. A
            // failed variant leaves program null, and its batches are skipped until the flags
            // change.
            if (flags != programFlags) {
                program = Variant(flags, shadowPass);
                programFlags = flags;
                if (program) {
                    program->Use();
                    auto& cache = shadowPass ? shadowVariants_ : litVariants_;
                    uint32_t& stamp = cache.at(flags)->passStamp;
                    // The stamp tells which pass a program last got its uniforms for. If
                    // passStamp_ is 7, a program stamped 6 is filled and becomes 7; later batches,
                    // and the camera's transparent list, skip the upload.
                    if (stamp != passStamp_) {
                        ApplyPassUniforms(*program, shadowPass);
                        stamp = passStamp_;
                    }
                }
            }
            if (program) SetMaterial(*program, *b.material, shadowPass);
            boundMaterial_ = b.material;
            boundSmall = b.small;
        }
        if (!program) continue;
        glBindVertexArray(it->second.vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it->second.indexCount), GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++stats.drawCalls;
        stats.instances += int(b.instanceCount);
        stats.triangles += int(it->second.indexCount / 3 * b.instanceCount);
    }
    glBindVertexArray(0);
}

// Renders the casters' depth and returns the depth range of the light's view, which DrawCamera
// needs to scale the bias. It overwrites pass_, the instance buffer and passFlags_ and leaves the
// shadow framebuffer bound, so it must run before the camera's own setup.
float GlBackend::DrawShadowMap(const FrameData& frame, const Camera& camera, float aspect,
                               Mat4& lightViewProj, FrameStats& stats) {
    const ShadowView view = FitShadow(camera, aspect, frame.light, shadowSize_);
    lightViewProj = view.viewProjection;
    // Casters matter when their shadow can reach the part of the view that shows shadows.
    Camera slice = camera;
    // Kept beyond the near plane so the frustum does not collapse: with near 0.3 and far 500, a
    // shadowDistance of 60 gives 60, and one of 0 gives 0.31.
    slice.farClip = std::max(camera.nearClip + 0.01f, std::min(camera.farClip, frame.light.shadowDistance));
    PassFilter filter;
    filter.frustum = Frustum::FromMatrix(slice.ProjectionMatrix(aspect) * slice.ViewMatrix());
    filter.layerMask = camera.cullingMask;
    filter.eye = view.center;
    filter.forward = frame.light.direction.Normalized();
    filter.shadowCasters = true;
    filter.sweep = filter.forward * std::max(frame.light.shadowReach, 0.0f);
    filter.coarseAlways = true;
    BuildPassList(frame, *this, filter, pass_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the scissor and the depth mask, so both are reset first; otherwise old depth
    // could survive in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (pass_.opaque.empty()) return view.depthRange;
    UploadInstances(pass_.instances);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);  // the light's view is not mirrored like the camera's
    // Pushes stored depth away from the light, more on steep faces, so casters do not shadow
    // themselves; the shaders' bias adds to it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    passFlags_ = frame.hole.enabled ? kFlagHoleOn : 0;
    passUniforms_.lightViewProj = lightViewProj;
    passUniforms_.hole = Vec4(frame.hole.center, std::max(frame.hole.radius, 0.0f));
    ++passStamp_;
    DrawBatches(pass_.opaque, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    return view.depthRange;
}

// Renders the shadow on mask receivers into a texture in the light's view. Needs the finished
// shadow map, the camera's list in pass_ and in the instance buffer, and passUniforms_ filled. On
// false, receivers fall back to the ordinary compares; a failed build or target is not tried
// again.
bool GlBackend::DrawShadowMask(const Mat4& lightViewProj, FrameStats& stats) {
    auto receives = [](const DrawBatch& b) {
        return b.material->shadowMask && b.material->lit && b.material->receiveShadows;
    };
    if (std::none_of(pass_.opaque.begin(), pass_.opaque.end(), receives) || shadowMaskFailed_) return false;
    if (!shadowMask_.Id()) {
        if (!shadowMask_.Build("shadow mask", kShadowMaskVertex, kShadowMaskFragment, gles_)) {
            shadowMaskFailed_ = true;
            return false;
        }
        shadowMask_.Use();
        shadowMask_.Set("uShadowMap", 1);
    }
    if (!EnsureShadowMask()) {
        shadowMaskFailed_ = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, maskFbo_);
    glViewport(0, 0, maskSize_, maskSize_);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 1, 1, 1);  // lit where no receiver is
    glClear(GL_COLOR_BUFFER_BIT);
    // With no depth test, where two receivers overlap in the light's view the later batch sets the
    // value.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);  // the light's view, as in the shadow map
    shadowMask_.Use();
    shadowMask_.Set("uViewProj", lightViewProj);
    shadowMask_.Set("uShadow", passUniforms_.shadow);
    shadowMask_.Set("uLightDir", passUniforms_.lightDir);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    for (const DrawBatch& b : pass_.opaque) {
        if (!receives(b)) continue;
        auto it = meshes_.find(b.mesh.id);
        if (it == meshes_.end() || it->second.indexCount == 0) continue;
        SetCull(b.material->cull);
        glBindVertexArray(it->second.vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it->second.indexCount), GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++stats.drawCalls;
        stats.instances += int(b.instanceCount);
        stats.triangles += int(it->second.indexCount / 3 * b.instanceCount);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return true;
}

void GlBackend::DrawSky(const FrameData& frame, const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    // The sky triangle lies at depth 1, equal to the cleared depth, so GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.Use();
    sky_.Set("uInvViewProj", viewProj.Inverse());
    sky_.SetRgb("uTop", frame.environment.sky.top);
    sky_.SetRgb("uHorizon", frame.environment.sky.horizon);
    sky_.SetRgb("uBottom", frame.environment.sky.bottom);
    // The vertices come from gl_VertexID alone, giving corners (-1, -1), (3, -1) and (-1, 3),
    // which cover the screen; a core profile still needs a vertex array bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws the wall and floor that show where cut materials discarded their pixels. It relies on
// DrawCamera's depth test and writes being on, so the later sky stays out of the opening.
void GlBackend::DrawHole(const FrameData& frame, const Camera& camera, const Mat4& viewProj,
                         FrameStats& stats) {
    const HoleDesc& h = frame.hole;
    holeWall_.Use();
    holeWall_.Set("uViewProj", viewProj);
    holeWall_.Set("uHole", Vec4(h.center, std::max(h.radius, 0.0f)));
    holeWall_.Set("uHoleDepth", std::max(h.depth, 0.01f));
    holeWall_.SetRgb("uWallTop", h.wallTop);
    holeWall_.SetRgb("uWallBottom", h.wallBottom);
    holeWall_.Set("uLightDir", TowardLight(frame));
    const Fog& fog = frame.environment.fog;
    holeWall_.Set("uFogOn", fog.enabled ? 1 : 0);
    holeWall_.Set("uFog", Vec4(fog.start, fog.end, 0, 0));
    holeWall_.SetRgb("uFogColor", fog.color);
    holeWall_.Set("uCameraPos", camera.position);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(holeWallMesh_.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(holeWallMesh_.indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += int(holeWallMesh_.indexCount / 3);
}

void GlBackend::DrawRing(const FrameData& frame, const Mat4& viewProj, FrameStats& stats) {
    const HoleDesc& h = frame.hole;
    ring_.Use();
    ring_.Set("uViewProj", viewProj);
    ring_.Set("uHole", Vec4(h.center, std::max(h.radius, 0.0f)));
    ring_.Set("uRingWidth", std::max(h.ringWidth, 0.0f));
    ring_.Set("uRingColor", h.ringColor);
    ring_.Set("uRingColor2", h.ringColor2);
    ring_.Set("uPattern", static_cast<int>(h.ringPattern));
    ring_.Set("uPatternCount", h.ringPatternCount);
    ring_.Set("uFill", Clamp01(h.fill));
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors to keep coverage right: alpha 0.5 over an opaque pixel gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(ringMesh_.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(ringMesh_.indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.triangles += int(ringMesh_.indexCount / 3);
}

// Draws one camera into its part of the scene target. Shadow map, camera list, uniforms, mask and
// pass flags must be made in that order, since later steps reuse or overwrite what earlier ones
// left.
void GlBackend::DrawCamera(const FrameData& frame, const Camera& camera, FrameStats& stats) {
    // In the scene's pixels, which are the frame's unless the scene is scaled.
    const ScreenRect vp = camera.PixelViewport(sceneSize_.width, sceneSize_.height);
    const int x = int(std::lround(vp.x)), w = int(std::lround(vp.width)), h = int(std::lround(vp.height));
    // GL counts rows from the bottom: in a scene 1080 high, a viewport at y 0 with height 540
    // starts at row 540.
    const int y = sceneSize_.height - int(std::lround(vp.y + vp.height));
    if (w <= 0 || h <= 0) return;
    const float aspect = float(w) / float(h);
    const Mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();

    const DirectionalLight& light = frame.light;
    const bool shadows = frame.hasLight && light.shadows && camera.shadows && light.shadowStrength > 0.0f;
    Mat4 lightViewProj;
    // Divides the bias below, so it must not be 0 when no shadow map is drawn.
    float shadowRange = 1.0f;
    if (shadows) shadowRange = DrawShadowMap(frame, camera, aspect, lightViewProj, stats);

    PassFilter filter;
    filter.frustum = Frustum::FromMatrix(viewProj);
    filter.layerMask = camera.cullingMask;
    filter.eye = camera.position;
    filter.forward = camera.Forward();
    filter.coarseScale = CoarseScale(camera, float(h));
    filter.orthographic = camera.orthographic;
    BuildPassList(frame, *this, filter, pass_);
    UploadInstances(pass_.instances);

    const HoleDesc& hole = frame.hole;
    const Fog& fog = frame.environment.fog;
    PassUniforms& u = passUniforms_;
    u.viewProj = viewProj;
    u.lightViewProj = lightViewProj;
    u.lightDir = TowardLight(frame);
    u.lightColor = frame.hasLight ? light.color * light.intensity : Color::Black();
    u.ambient = frame.environment.ambient;
    // Packed as the shaders read it. Dividing by the range turns the bias into the map's 0..1
    // depth: 0.05 over a range of 50 becomes 0.001.
    u.shadow = Vec4(Clamp01(light.shadowStrength), std::max(light.shadowSoftness, 0.0f),
                    1.0f / float(shadowSize_), std::max(light.shadowBias, 0.0f) / shadowRange);
    u.cameraPos = camera.position;
    u.fog = Vec4(fog.start, fog.end, 0, 0);
    u.fogColor = fog.color;
    u.hole = Vec4(hole.center, std::max(hole.radius, 0.0f));
    u.holeDepth = std::max(hole.depth, 0.01f);
    ++passStamp_;
    // Reads the upload and uniforms above, and decides a bit of passFlags_ below. kFlagShadows
    // stays set beside the mask bit for receivers that do not use the mask.
    const bool mask = shadows && DrawShadowMask(lightViewProj, stats);
    passFlags_ = (shadows ? kFlagShadows : 0) | (mask ? kFlagShadowMask : 0) | (hole.enabled ? kFlagHoleOn : 0) |
                 (fog.enabled ? kFlagFogOn : 0);
    MarkPass(stats.passMs.shadow);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor keeps this camera from clearing another's area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case ClearMode::SolidColor:
            glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;  // the sky fills in after the opaques
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }
    MarkPass(stats.passMs.clear);

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, mask ? maskTex_ : whiteTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The view keeps the camera's right on screen right, a mirror of GL's convention,
    // so counter-clockwise faces arrive clockwise.
    glFrontFace(GL_CW);
    DrawBatches(pass_.opaque, false, stats);
    MarkPass(stats.passMs.opaque);

    if (hole.enabled && hole.radius > 0.0f) DrawHole(frame, camera, viewProj, stats);
    MarkPass(stats.passMs.hole);
    // Drawn at the far plane behind everything opaque, so only uncovered pixels pay for it.
    if (camera.clear == ClearMode::Sky) DrawSky(frame, viewProj);
    MarkPass(stats.passMs.sky);
    if (hole.enabled && hole.radius > 0.0f && hole.ring && hole.ringWidth > 0.0f)
        DrawRing(frame, viewProj, stats);

    // Depth writes stay off so one transparent item does not block another, while the test still
    // hides them behind opaque ones.
    if (!pass_.transparent.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        DrawBatches(pass_.transparent, false, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    MarkPass(stats.passMs.transparent);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sh::gl
