#pragma once
// The offscreen frame every camera draws into, the history motion blur keeps of it, and the
// frame's way out: shown on the surface or read back (internal to render/gl).

#include <cstdint>
#include <string>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_util.h"

namespace engine::gl {

class FrameTargets {
public:
    FrameTargets() = default;
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;
    ~FrameTargets();

    bool Init(bool gles, std::string& error);
    // Remakes the buffers when the size changed.
    void Ensure(int width, int height);
    GLuint Framebuffer() const { return frameFbo_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Blends the camera's part of the frame with what it showed the frame before, when the
    // same camera drew there then; `frameNumber` counts the backend's frames.
    void MotionBlur(const CameraView& view, const engine::MotionBlur& blur, PixelBox box, int64_t frameNumber);
    // Copies the frame to the surface's default framebuffer of the given size.
    void Present(int width, int height) const;
    RgbaImage Read() const;

private:
    static GLuint ColorTarget(int width, int height);
    void EnsureHistory();
    void Release();

    Program copy_;
    GLuint emptyVao_ = 0;
    GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    int width_ = 0, height_ = 0;
    GLuint historyFbo_ = 0, historyColor_ = 0;
    uint64_t historyCamera_ = 0;  // instance id
    int64_t historyFrame_ = -10;
};

}  // namespace engine::gl
