#pragma once
// The OpenGL render backend: draws each RenderFrame it is handed, every camera's view in depth
// order (procedural meshes and materials, sun with shadow map, ambient and hemisphere light,
// point and spot lights, sky, fog, trails, particles, billboards, world-space sprites and
// texts, motion blur) and then the interface, into an offscreen frame that it shows on the
// surface and can save as PNG. Shaders are GLSL 3.30 core and compile unchanged as GLSL ES 3.00.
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
    // Null with a reason when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderBackend> Create(std::shared_ptr<GlSurface> surface, std::string& error);
    ~GlRenderBackend() override;

    bool DrawableSize(int& width, int& height) const override;
    void BeginFrame() override;
    void Render(const RenderFrame& frame) override;
    void EndFrame() override;
    bool Screenshot(const std::string& path) override;

    // The last frame drawn, the interface included.
    RgbaImage ReadFrame() const;
    int64_t FramesDrawn() const { return frames_; }
    GlSurface& Surface() { return *surface_; }

    // Size of the sun's shadow map, in texels a side (a power of two, 512..4096).
    void SetShadowMapSize(int size);
    // Distance from a camera over which shadows are drawn, metres.
    void SetShadowDistance(float metres) { shadowDistance_ = metres; }

private:
    struct Impl;
    explicit GlRenderBackend(std::shared_ptr<GlSurface> surface);
    std::shared_ptr<GlSurface> surface_;
    std::unique_ptr<Impl> impl_;
    int64_t frames_ = 0;
    float shadowDistance_ = 160.0f;
};

}  // namespace engine
