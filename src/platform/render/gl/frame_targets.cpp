// The offscreen frame and its motion-blur history: made at the surface's size, blended per
// camera, copied to the surface and read back for screenshots.

#include "platform/render/gl/frame_targets.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/shaders.h"

namespace engine::gl {

FrameTargets::~FrameTargets() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool FrameTargets::Init(bool gles, std::string& error) {
    if (!copy_.Build(shaders::kCopyVertex, shaders::kCopyFragment, gles, error)) {
        error = "copy program: " + error;
        return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void FrameTargets::Release() {
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameColor_) glDeleteTextures(1, &frameColor_);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
    if (historyFbo_) glDeleteFramebuffers(1, &historyFbo_);
    if (historyColor_) glDeleteTextures(1, &historyColor_);
    frameFbo_ = frameColor_ = frameDepth_ = historyFbo_ = historyColor_ = 0;
    historyFrame_ = -10;
}

GLuint FrameTargets::ColorTarget(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    FilterLinearClamped();
    return t;
}

void FrameTargets::Ensure(int width, int height) {
    if (frameFbo_ && width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
    frameColor_ = ColorTarget(width, height);
    glGenRenderbuffers(1, &frameDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("render: the frame buffer is incomplete");
}

void FrameTargets::EnsureHistory() {
    if (historyFbo_) return;
    historyColor_ = ColorTarget(width_, height_);
    glGenFramebuffers(1, &historyFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyColor_, 0);
}

void FrameTargets::MotionBlur(const CameraView& view, const engine::MotionBlur& blur, PixelBox r, int64_t frameNumber) {
    EnsureHistory();
    uint64_t camera = view.camera->InstanceId();
    bool continuing = historyCamera_ == camera && historyFrame_ == frameNumber - 1;
    historyCamera_ = camera;
    historyFrame_ = frameNumber;
    if (continuing) {
        glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_);
        glViewport(r.x, r.y, r.w, r.h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        copy_.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, frameColor_);
        glUniform1i(copy_.Uniform("uTex"), 0);
        float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
        glUniform4f(copy_.Uniform("uRect"), static_cast<float>(r.x) / fw, static_cast<float>(r.y) / fh,
                    static_cast<float>(r.w) / fw, static_cast<float>(r.h) / fh);
        glUniform2f(copy_.Uniform("uTexel"), 1.0f / fw, 1.0f / fh);
        glUniform1f(copy_.Uniform("uAlpha"), 1.0f - std::clamp(blur.blurAmount, 0.0f, 0.92f));
        glUniform1i(copy_.Uniform("uBlur"), blur.extraBlur ? 1 : 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, historyFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, historyFbo_);
    }
    glBlitFramebuffer(r.x, r.y, r.x + r.w, r.y + r.h, r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

void FrameTargets::Present(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage FrameTargets::Read() const {
    RgbaImage img;
    if (!frameFbo_) return img;
    img.width = width_;
    img.height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    img.pixels.resize(raw.size());
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&raw[static_cast<size_t>(height_ - 1 - y) * row], row, &img.pixels[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace engine::gl
