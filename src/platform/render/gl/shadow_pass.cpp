// The sun's shadow map: fitted to a camera's view, it takes the depth of every caster that can
// shade that view, whether the camera sees the caster or not.

#include "platform/render/gl/shadow_pass.h"

#include <algorithm>

#include "platform/render/gl/shaders.h"
#include "platform/render/gl/shadow_fit.h"

namespace engine::gl {

namespace {
// Metres beyond the view toward the sun within which objects still cast into it.
constexpr float kCasterReach = 120.0f;
// Faint meshes (fading pieces, glass) let the light through.
constexpr float kCasterMinAlpha = 0.35f;
}  // namespace

// Both names stay 0 until the first map is made, so a pass that never drew deletes nothing. The GL
// context has to be current here.
ShadowPass::~ShadowPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowPass::Init(bool gles, std::string& error) {
    if (!depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, gles, error)) {
        error = "depth program: " + error;
        return false;
    }
    return true;
}

void ShadowPass::SetSize(int size) {
    // A request for 1500 doubles from 512 to 2048; anything above 4096 stops at 4096.
    int s = 512;
    while (s < size && s < 4096) s *= 2;
    // size_ starts at 2048 before any map exists, so without the texture check a first request for
    // 2048 would return with nothing made.
    if (s == size_ && texture_) return;
    size_ = s;
    MakeMap();
}

void ShadowPass::MakeMap() {
    // The framebuffer is kept and only its texture replaced, so a name taken from Map() earlier no
    // longer holds after a resize.
    if (texture_) glDeleteTextures(1, &texture_);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    FilterLinearClamped();
    // Lets the lit shader's sampler2DShadow compare on lookup: it gets the share of light, not a
    // stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With only depth attached, desktop GL can call the framebuffer incomplete unless colour
    // drawing and reading are both off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowPass::Draw(const CameraView& view, const RenderFrame& frame, const std::vector<GpuMesh*>& gpu,
                      Matrix4x4& lightViewProjection) {
    const SunState& sun = frame.sun;
    // For a unit direction, -0.02 is a sun about one degree above the horizon; lower than that,
    // shadows would stretch almost without end.
    if (frame.quality.shadows == ShadowQuality::Off || sun.shadows == LightShadows::None || sun.intensity <= 0 ||
        sun.direction.y > -0.02f)
        return false;
    float far = std::min(view.farClipPlane, frame.quality.shadowDistance);
    if (far <= view.nearClipPlane) return false;
    // Made on first use, at the size the level last applied.
    SetSize(frame.shadowMapSize);
    auto corners = FrustumSlice(view.position, view.rotation, view.fieldOfView, view.aspect, view.nearClipPlane, far);
    lightViewProjection = FitSunShadow(sun.direction, corners, size_, kCasterReach);
    // Culling goes by the light's box, not the camera's frustum. The gpu list has to run parallel
    // to frame.meshes, as both are read with one index.
    Frustum volume(lightViewProjection);
    std::vector<MeshDraw> casters;
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshRenderer& r = *frame.meshes[i].renderer;
        if (!r.castShadows || r.Alpha() < kCasterMinAlpha) continue;
        MeshDraw d;
        if (PlaceMesh(frame.meshes[i], *gpu[i], volume, view.position, d)) casters.push_back(d);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the scissor and the depth mask, so both are reset first or old depth could
    // survive in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, more on slanted faces, so lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    SetMatrix(depth_, "uLightViewProj", lightViewProjection);
    for (const MeshDraw& d : casters) {
        SetMatrix(depth_, "uModel", d.drawable->localToWorld);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    }
    // Only these two states are put back; the framebuffer and viewport stay on the map, so the
    // caller sets its own target afterwards.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    return true;
}

}  // namespace engine::gl
