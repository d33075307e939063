// The OpenGL backend: draws each frame it is handed camera by camera into an offscreen frame
// (shadow map, sky, opaque then transparent meshes, effects, motion blur), puts the interface
// on top with the cameras of its slots drawn where it reaches them, and copies the frame to the
// surface.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/gl/atlas_textures.h"
#include "platform/render/gl/effects_pass.h"
#include "platform/render/gl/frame_targets.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/interface_pass.h"
#include "platform/render/gl/mesh_cache.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shadow_pass.h"

namespace engine {

using namespace gl;

struct GlRenderBackend::Impl {
    ErrorOnce errors;
    FrameTargets targets;
    ShadowPass shadows;
    ScenePass scene{errors};
    AtlasTextures atlases;
    EffectsPass effects;
    InterfacePass interface;
    MeshCache meshes;
    std::vector<GpuMesh*> gpu;  // the buffers of each of the frame's meshes, in frame order
    int64_t frameNumber = 0;  // frames drawn, for the mesh cache and motion blur

    bool Init(bool gles, std::string& error) {
        // Anisotropic filtering costs a software rasterizer ten times its frame.
        const GLubyte* name = glGetString(GL_RENDERER);
        std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
        bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                        renderer.find("SwiftShader") != std::string::npos;
        bool anisotropy = !software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"));
        if (!shadows.Init(gles, error) || !scene.Init(gles, anisotropy, error) || !effects.Init(gles, error) ||
            !interface.Init(gles, error) || !targets.Init(gles, error))
            return false;
        atlases.Init();
        return true;
    }

    // The whole pixels a rectangle touches.
    static PixelBox Around(const ViewportRect& p) {
        PixelBox r{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0, 0};
        r.w = static_cast<int>(std::ceil(p.x + p.width)) - r.x;
        r.h = static_cast<int>(std::ceil(p.y + p.height)) - r.y;
        return r;
    }
    static PixelBox Overlap(const PixelBox& a, const PixelBox& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    void DrawCamera(const CameraView& view, const RenderFrame& frame, float shadowDistance) {
        // The viewport is the whole rectangle, so the picture keeps its projection where the
        // frame's edge or the slot's masks cut it; the cut is the scissor.
        PixelBox r = Around(view.pixelRect);
        PixelBox cut = Overlap(r, {0, 0, targets.Width(), targets.Height()});
        if (view.clipped) cut = Overlap(cut, Around(view.clip));
        if (cut.w <= 0 || cut.h <= 0) return;

        Matrix4x4 lightVP;
        bool shadowed = shadows.Draw(view, frame, gpu, shadowDistance, lightVP);

        glBindFramebuffer(GL_FRAMEBUFFER, targets.Framebuffer());
        glViewport(r.x, r.y, r.w, r.h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(cut.x, cut.y, cut.w, cut.h);
        glDepthMask(GL_TRUE);
        switch (view.clearFlags) {
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::SolidColor: {
                Color c = view.backgroundColor;
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        if (view.clearFlags == CameraClearFlags::Skybox) scene.DrawSky(view, frame);
        scene.DrawMeshes(view, frame, gpu, shadows, shadowed, lightVP);
        glFrontFace(GL_CW);
        effects.Draw(view, frame, atlases);
        if (view.motionBlur) targets.MotionBlur(view, *view.motionBlur, cut, frameNumber);
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawSlot(const CameraSlot& slot, const RenderFrame& frame, float shadowDistance) {
        for (const CameraView& view : frame.slotCameras)
            if (view.slot == &slot) DrawCamera(view, frame, shadowDistance);
    }

    void CheckErrors() {
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) errors.Report("render: GL error " + std::to_string(e) + " during a frame");
    }
};

GlRenderBackend::GlRenderBackend(std::shared_ptr<GlSurface> surface)
    : surface_(std::move(surface)), impl_(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() { impl_.reset(); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::shared_ptr<GlSurface> surface, std::string& error) {
    if (!surface) {
        error = "no surface to draw on";
        return nullptr;
    }
    bool gles = surface->IsGles();
    int version = epoxy_gl_version();
    if (gles ? version < 30 : version < 33) {
        error = "the GL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                (gles ? "; OpenGL ES 3.0 is needed" : "; OpenGL 3.3 is needed");
        return nullptr;
    }
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend(std::move(surface)));
    if (!b->impl_->Init(gles, error)) return nullptr;
    return b;
}

void GlRenderBackend::SetShadowMapSize(int size) {
    int s = 512;
    while (s < size && s < 4096) s *= 2;
    if (s == impl_->shadows.Size()) return;
    impl_->shadows.SetSize(s);
}

bool GlRenderBackend::DrawableSize(int& width, int& height) const {
    width = std::max(1, surface_->DrawableWidth());
    height = std::max(1, surface_->DrawableHeight());
    return true;
}

void GlRenderBackend::BeginFrame() {}

void GlRenderBackend::Render(const RenderFrame& frame) {
    Impl& d = *impl_;
    ++d.frameNumber;
    d.atlases.Fonts().BeginFrame();
    int w = 0, h = 0;
    DrawableSize(w, h);
    d.targets.Ensure(w, h);

    glBindFramebuffer(GL_FRAMEBUFFER, d.targets.Framebuffer());
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);

    d.meshes.Resolve(frame, d.frameNumber, d.gpu);
    for (const CameraView& view : frame.cameras) d.DrawCamera(view, frame, shadowDistance_);
    if (frame.interface)
        d.interface.Draw(*frame.interface, d.targets.Framebuffer(), d.targets.Width(), d.targets.Height(), d.atlases,
                         [&](const CameraSlot& slot) { d.DrawSlot(slot, frame, shadowDistance_); });
    d.meshes.DropIdle(d.frameNumber);
    d.CheckErrors();
    ++frames_;
}

void GlRenderBackend::EndFrame() {
    Impl& d = *impl_;
    if (!d.targets.Framebuffer()) return;
    d.targets.Present(surface_->DrawableWidth(), surface_->DrawableHeight());
    surface_->Present();
}

RgbaImage GlRenderBackend::ReadFrame() const { return impl_->targets.Read(); }

bool GlRenderBackend::Screenshot(const std::string& path) {
    RgbaImage img = ReadFrame();
    if (img.width == 0) return false;
    return WritePng(path, img);
}

}  // namespace engine
