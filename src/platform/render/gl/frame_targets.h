#pragma once
// Where a frame is drawn (internal to render/gl): the output, which is the surface's own
// framebuffer (nothing copies the frame to it), the scaled view target the screen's cameras
// draw into below full resolution, scaled up into the output in one pass before the interface
// is drawn over it at full size, and the two history textures motion blur takes turns with.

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
    // The output's size; drops the view target and history when it changed.
    void SetOutputSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    static constexpr GLuint Output() { return 0; }

    // The view target holding at least `width` x `height` pixels (drawn from its bottom-left).
    GLuint EnsureView(int width, int height);
    GLuint ViewFramebuffer() const { return viewFbo_; }

    // Blends the camera's box of the view target with what the same camera showed there the
    // frame before, into the other history texture (no copy of the frame); a camera's first
    // frame only starts its history. The view target keeps the unblurred picture.
    void MotionBlur(const CameraView& view, const engine::MotionBlur& blur, PixelBox box, int64_t frameNumber);
    // Copies the last blurred box from the history into the view target, for cameras drawn
    // over it later in the frame.
    void PutBlurBack(PixelBox box);
    // The view target's bottom-left `area` scaled to the whole output, taking `blurred` (the
    // box the last motion blur wrote, when nothing was drawn after it) from the history: read
    // straight from there when it is the whole area. Leaves the output bound.
    void ResolveView(PixelBox area, const PixelBox* blurred);
    // Reads the output as the last frame drew it; `front` for a double-buffered window,
    // whose drawn frame is in the front buffer once shown.
    RgbaImage Read(bool front) const;

private:
    static GLuint ColorTarget(int width, int height);
    void ReleaseView();
    void EnsureHistory();

    Program blend_;
    GLuint emptyVao_ = 0;
    int width_ = 0, height_ = 0;
    GLuint viewFbo_ = 0, viewColor_ = 0, viewDepth_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
    GLuint historyFbo_[2] = {0, 0}, historyColor_[2] = {0, 0};
    int historyCurrent_ = 0;       // the texture the last blur wrote
    uint64_t historyCamera_ = 0;   // instance id
    int64_t historyFrame_ = -10;
    PixelBox historyBox_;
};

}  // namespace engine::gl
