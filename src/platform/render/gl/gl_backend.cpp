// The OpenGL backend: draws each frame it is handed camera by camera (shadow map, opaque
// meshes, sky, transparent meshes, effects, motion blur), straight into the surface at full
// scale or into the view target at the dynamic resolution scale and then scaled up into the
// surface, and puts the interface on top at full size with the cameras of its slots drawn
// where it reaches them.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/atlas_textures.h"
#include "platform/render/gl/effects_pass.h"
#include "platform/render/gl/frame_targets.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/interface_pass.h"
#include "platform/render/gl/mesh_cache.h"
#include "platform/render/gl/program_cache.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shadow_pass.h"

namespace engine {

using namespace gl;

namespace {

using SteadyClock = std::chrono::steady_clock;

float Milliseconds(SteadyClock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }

// Frame times between swaps, kept when STEADYAIM_RENDER_STATS is set and logged when the
// backend goes: what bench/render_quality.sh reads.
struct FrameStats {
    bool keep = std::getenv("STEADYAIM_RENDER_STATS") != nullptr;
    SteadyClock::time_point lastSwap{};
    std::vector<float> frames, blurredFrames, scales;

    void Add(SteadyClock::time_point swap, bool blurred, float scale) {
        if (!keep) return;
        if (lastSwap != SteadyClock::time_point{}) {
            (blurred ? blurredFrames : frames).push_back(Milliseconds(swap - lastSwap));
            scales.push_back(scale);
        }
        lastSwap = swap;
    }
    static void Log(const char* what, std::vector<float> v, const char* unit) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (float f : v) sum += f;
        char line[200];
        std::snprintf(line, sizeof line, "render: %zu %s: mean %.2f%s, median %.2f%s, 90th %.2f%s, lowest %.2f%s", v.size(),
                      what, sum / static_cast<double>(v.size()), unit, v[v.size() / 2], unit, v[v.size() * 9 / 10], unit,
                      v.front(), unit);
        Debug::Log(line);
    }
    ~FrameStats() {
        if (!keep || frames.size() < 2) return;
        // The first frames hold shader compiles and first uploads.
        size_t skip = std::min<size_t>(frames.size() / 4, 10);
        Log("frames between swaps", {frames.begin() + static_cast<long>(skip), frames.end()}, " ms");
        Log("motion-blurred frames between swaps", blurredFrames, " ms");
        Log("frames' resolution scales", {scales.begin() + static_cast<long>(std::min(skip, scales.size())), scales.end()},
            "");
    }
};

// True for Mesa's llvmpipe and softpipe and for SwiftShader: rasterizers running on the CPU.
bool RendererIsSoftware() {
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("SwiftShader") != std::string::npos;
}

}  // namespace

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
    int64_t frameNumber = 0;    // frames drawn, for the mesh cache and motion blur
    bool software = false;
    bool gles = false;
    DynamicResolution resolution;
    float pinnedScale = 0;  // STEADYAIM_RESOLUTION_SCALE: a fixed scale for measurements
    float scale = 1;        // of the frame being drawn
    float lastScale = 1;    // of the last frame drawn
    SteadyClock::time_point frameStart{};
    bool blurred = false;
    FrameStats stats;
    // Waits for the frame's commands: an offscreen surface's swap flushes nothing by itself,
    // so frames would queue up unseen; on a software rasterizer drawing one frame while the
    // next is built only makes the two fight over the same cores.
    static void FinishFrame() {
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, 2000000000ull);  // two seconds at most
        glDeleteSync(done);
    }

    bool Init(bool isGles, std::string& error) {
        gles = isGles;
        software = RendererIsSoftware();
        // Anisotropic filtering costs a software rasterizer ten times its frame.
        bool anisotropy = !software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"));
        if (const char* pinned = std::getenv("STEADYAIM_RESOLUTION_SCALE"))
            pinnedScale = std::clamp(static_cast<float>(std::atof(pinned)), DynamicResolution::kFloor, 1.0f);
        if (!shadows.Init(gles, error) || !scene.Init(gles, anisotropy, error) || !effects.Init(gles, error) ||
            !interface.Init(gles, error) || !targets.Init(gles, error))
            return false;
        atlases.Init();
        if (stats.keep) {
            GLint formats = 0;
            glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
            Debug::Log("render: " + std::to_string(formats) + " program binary formats" +
                       (ProgramCache::Enabled() ? ", cached in " + ProgramCache::Directory() : ""));
        }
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
    static ViewportRect Scaled(const ViewportRect& r, float k) { return {r.x * k, r.y * k, r.width * k, r.height * k}; }

    // Where a camera draws: a framebuffer, the part of it that is the picture, and the scale
    // from screen pixels to its pixels.
    struct Target {
        GLuint framebuffer = 0;
        PixelBox area;
        float scale = 1;
    };

    // Draws the camera into `target`; the box of the target it drew, empty when none.
    PixelBox DrawCamera(const CameraView& view, const RenderFrame& frame, const Target& target) {
        // The viewport is the whole rectangle, so the picture keeps its projection where the
        // frame's edge or the slot's masks cut it; the cut is the scissor.
        PixelBox r = Around(Scaled(view.pixelRect, target.scale));
        PixelBox cut = Overlap(r, target.area);
        if (view.clipped) cut = Overlap(cut, Around(Scaled(view.clip, target.scale)));
        if (cut.w <= 0 || cut.h <= 0) return {};

        Matrix4x4 lightVP;
        bool shadowed = shadows.Draw(view, frame, gpu, lightVP);

        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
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
        scene.DrawMeshes(view, frame, gpu, shadows, shadowed, lightVP, view.clearFlags == CameraClearFlags::Skybox);
        glFrontFace(GL_CW);
        effects.Draw(view, frame, atlases);
        glDisable(GL_SCISSOR_TEST);
        return cut;
    }

    void DrawSlot(const CameraSlot& slot, const RenderFrame& frame) {
        // At full size into the output, like the interface around them; they do not blur.
        Target out{FrameTargets::Output(), {0, 0, targets.Width(), targets.Height()}, 1.0f};
        for (const CameraView& view : frame.slotCameras)
            if (view.slot == &slot) DrawCamera(view, frame, out);
    }

    // The first screen camera whose picture shows: one that clears the whole screen hides
    // every camera drawn before it.
    size_t FirstShownCamera(const RenderFrame& frame) const {
        for (size_t i = frame.cameras.size(); i-- > 0;) {
            const CameraView& v = frame.cameras[i];
            bool clears = v.clearFlags == CameraClearFlags::Skybox || v.clearFlags == CameraClearFlags::SolidColor;
            PixelBox r = Around(v.pixelRect);
            if (clears && !v.clipped && r.x <= 0 && r.y <= 0 && r.x + r.w >= targets.Width() && r.y + r.h >= targets.Height())
                return i;
        }
        return 0;
    }

    void DrawScreenCameras(const RenderFrame& frame) {
        size_t first = FirstShownCamera(frame);
        blurred = false;
        for (size_t i = first; i < frame.cameras.size(); ++i) blurred = blurred || frame.cameras[i].motionBlur;
        int w = targets.Width(), h = targets.Height();
        if (scale >= 1.0f && !blurred) {
            // Full size and nothing reads the picture back: straight into the output.
            Target out{FrameTargets::Output(), {0, 0, w, h}, 1.0f};
            for (size_t i = first; i < frame.cameras.size(); ++i) DrawCamera(frame.cameras[i], frame, out);
            return;
        }
        Target view{0, {0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale))),
                        std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)))},
                    scale};
        view.framebuffer = targets.EnsureView(view.area.w, view.area.h);
        glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
        glViewport(0, 0, view.area.w, view.area.h);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PixelBox blurBox;
        bool blurLast = false;
        for (size_t i = first; i < frame.cameras.size(); ++i) {
            const CameraView& v = frame.cameras[i];
            if (blurLast) targets.PutBlurBack(blurBox);  // a camera draws over the blurred one
            blurLast = false;
            PixelBox drawn = DrawCamera(v, frame, view);
            if (v.motionBlur && drawn.w > 0) {
                targets.MotionBlur(v, *v.motionBlur, drawn, frameNumber);
                blurBox = drawn;
                blurLast = true;
            }
        }
        targets.ResolveView(view.area, blurLast ? &blurBox : nullptr);
    }

    void CheckErrors() {
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) errors.Report("render: GL error " + std::to_string(e) + " during a frame");
    }
};

GlRenderBackend::GlRenderBackend(std::shared_ptr<GlSurface> surface)
    : surface_(std::move(surface)), impl_(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() { impl_.reset(); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::shared_ptr<GlSurface> surface, std::string& error,
                                                         const std::string& programCacheDir) {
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
    ProgramCache::SetDirectory(programCacheDir);
    if (!b->impl_->Init(gles, error)) return nullptr;
    return b;
}

int GlRenderBackend::SuggestedQualityLevel() const {
    return impl_->software ? QualitySettings::kLow : QualitySettings::kHigh;
}

float GlRenderBackend::ResolutionScale() const { return impl_->lastScale; }

bool GlRenderBackend::SoftwareRasterizer() const { return impl_->software; }

bool GlRenderBackend::DrawableSize(int& width, int& height) const {
    width = std::max(1, surface_->DrawableWidth());
    height = std::max(1, surface_->DrawableHeight());
    return true;
}

void GlRenderBackend::BeginFrame() { impl_->frameStart = SteadyClock::now(); }

void GlRenderBackend::Render(const RenderFrame& frame) {
    Impl& d = *impl_;
    ++d.frameNumber;
    d.atlases.Fonts().BeginFrame();
    int w = 0, h = 0;
    DrawableSize(w, h);
    d.targets.SetOutputSize(w, h);
    d.resolution.SetTarget(frame.targetFrameMs);
    d.resolution.SetRange(frame.quality.minResolutionScale, frame.quality.maxResolutionScale);
    d.scale = d.pinnedScale > 0 ? d.pinnedScale : d.resolution.Scale();

    glBindFramebuffer(GL_FRAMEBUFFER, FrameTargets::Output());
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);

    d.meshes.Resolve(frame, d.frameNumber, d.gpu);
    d.DrawScreenCameras(frame);
    if (frame.interface)
        d.interface.Draw(*frame.interface, FrameTargets::Output(), w, h, d.atlases,
                         [&](const CameraSlot& slot) { d.DrawSlot(slot, frame); });
    d.meshes.DropIdle(d.frameNumber);
    d.CheckErrors();
    d.lastScale = d.scale;
    ++frames_;
}

void GlRenderBackend::EndFrame() {
    Impl& d = *impl_;
    surface_->Present();
    d.FinishFrame();
    SteadyClock::time_point now = SteadyClock::now();
    // The frame's own time, from the start of its drawing to the swap: a windowed run's pacing
    // sleep is outside it, so the scale can rise while the loop waits for the next frame.
    if (d.frameStart != SteadyClock::time_point{}) d.resolution.AddFrame(Milliseconds(now - d.frameStart));
    d.stats.Add(now, d.blurred, d.lastScale);
}

RgbaImage GlRenderBackend::ReadFrame() const {
    // A window's shown frame is its front buffer; an offscreen surface keeps its one buffer.
    return impl_->targets.Read(!surface_->KeepsBackBuffer() && !impl_->gles);
}

bool GlRenderBackend::Screenshot(const std::string& path) {
    RgbaImage img = ReadFrame();
    if (img.width == 0) return false;
    return WritePng(path, img);
}

}  // namespace engine
