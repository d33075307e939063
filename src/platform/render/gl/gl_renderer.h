#pragma once
// The OpenGL render backend: draws each RenderFrame it is handed, every camera's view in depth
// order (procedural meshes and materials, sun with shadow map, ambient and hemisphere light,
// point and spot lights, sky, fog, trails, particles, billboards, world-space sprites and
// texts, motion blur) at the quality level's dynamic resolution scale, and then the interface
// at full size, into the surface's framebuffer, which it can read back and save as PNG.
// Shaders are GLSL 3.30 core and compile unchanged as GLSL ES 3.00.
//
// The backend needs a current GL 3.3 core (or ES 3.0) context, which a GlSurface provides
// (the SDL window of platform/window). It shares ownership of its surface so the context
// outlives every GL object the backend made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"

namespace engine {

// Where frames go: a window or an invisible offscreen surface with a current GL context.
class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Pixels of the default framebuffer.
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    // Shows the default framebuffer's contents (swaps buffers).
    virtual void Present() = 0;
    // True for an OpenGL ES context.
    virtual bool IsGles() const = 0;
    // True when the default framebuffer still holds the frame after Present (an offscreen
    // surface's single buffer); a double-buffered window shows it in its front buffer.
    virtual bool KeepsBackBuffer() const { return false; }
};

// An RGBA image with the top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // The pixel at x, y from the top-left, as 0xAABBGGRR.
    uint32_t At(int x, int y) const;
};

bool WritePng(const std::string& path, const RgbaImage& image);
// Empty (width 0) when the file cannot be read as an image.
RgbaImage ReadPng(const std::string& path);

class GlRenderBackend final : public RenderBackend {
public:
    // Null with a reason when the context lacks what the renderer needs. With a
    // `programCacheDir`, linked programs are kept there as the driver's binaries (when it
    // offers a binary format) and loaded from there on later starts.
    static std::unique_ptr<GlRenderBackend> Create(std::shared_ptr<GlSurface> surface, std::string& error,
                                                   const std::string& programCacheDir = "");
    ~GlRenderBackend() override;

    bool DrawableSize(int& width, int& height) const override;
    void BeginFrame() override;
    void Render(const RenderFrame& frame) override;
    void EndFrame() override;
    bool Screenshot(const std::string& path) override;

    // "Low" on a software rasterizer, "High" elsewhere.
    int SuggestedQualityLevel() const override;
    float ResolutionScale() const override;

    // The last frame drawn, the interface included, at the surface's size.
    RgbaImage ReadFrame() const;
    int64_t FramesDrawn() const { return frames_; }
    GlSurface& Surface() { return *surface_; }
    // Mesa's llvmpipe or softpipe, or SwiftShader.
    bool SoftwareRasterizer() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::shared_ptr<GlSurface> surface);
    std::shared_ptr<GlSurface> surface_;
    std::unique_ptr<Impl> impl_;
    int64_t frames_ = 0;
};

}  // namespace engine
