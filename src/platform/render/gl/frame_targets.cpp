// The output, the scaled view target and motion blur's two history textures.

#include "platform/render/gl/frame_targets.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/shaders.h"

namespace engine::gl {

namespace {
// Boxes match only on exact integer equality, so a shift of one pixel, as when the resolution
// scale moves, already counts as another box.
bool SameBox(const PixelBox& a, const PixelBox& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

// The deletes need the GL context still current; the backend meets this by destroying its Impl
// before it lets go of the surface.
FrameTargets::~FrameTargets() {
    ReleaseView();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool FrameTargets::Init(bool gles, std::string& error) {
    if (!blend_.Build(shaders::kCopyVertex, shaders::kBlurBlendFragment, gles, error)) {
        error = "motion blur program: " + error;
        return false;
    }
    // Uniform values stay with the program, so the two sampler units are set once here, and
    // MotionBlur only has to bind its textures to units 0 and 1.
    blend_.Use();
    glUniform1i(blend_.Uniform("uTex"), 0);
    glUniform1i(blend_.Uniform("uHistory"), 1);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

// Safe to repeat: handles are zeroed after deletion, and zero is skipped. The history goes with
// the view because both share one size. Frame -10 can never be the frame before a drawn one, as
// the backend counts from 1, so the next blur starts a new history.
void FrameTargets::ReleaseView() {
    if (viewFbo_) glDeleteFramebuffers(1, &viewFbo_);
    if (viewColor_) glDeleteTextures(1, &viewColor_);
    if (viewDepth_) glDeleteRenderbuffers(1, &viewDepth_);
    for (int i = 0; i < 2; ++i) {
        if (historyFbo_[i]) glDeleteFramebuffers(1, &historyFbo_[i]);
        if (historyColor_[i]) glDeleteTextures(1, &historyColor_[i]);
        historyFbo_[i] = historyColor_[i] = 0;
    }
    viewFbo_ = viewColor_ = viewDepth_ = 0;
    viewWidth_ = viewHeight_ = 0;
    historyFrame_ = -10;
}

// Called for each frame, so the early return is what keeps the view and the blur history alive
// between frames. After a real change nothing is allocated until EnsureView asks for it.
void FrameTargets::SetOutputSize(int width, int height) {
    if (width == width_ && height == height_) return;
    ReleaseView();
    width_ = width;
    height_ = height;
}

// Leaves the new texture bound on the active unit. Linear filtering is set at once because GL's
// default minifying filter expects mipmaps, and without them the texture would sample as
// incomplete.
GLuint FrameTargets::ColorTarget(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    FilterLinearClamped();
    return t;
}

GLuint FrameTargets::EnsureView(int width, int height) {
    // With a 1920x1080 output, a first request of 960x540 allocates 1920x1080, so a later 1536x864
    // returns here with the history intact.
    if (viewFbo_ && width <= viewWidth_ && height <= viewHeight_) return viewFbo_;
    ReleaseView();
    // Held at the output's size: the scale moves inside it without remaking anything.
    viewWidth_ = std::max(width, width_);
    viewHeight_ = std::max(height, height_);
    viewColor_ = ColorTarget(viewWidth_, viewHeight_);
    glGenRenderbuffers(1, &viewDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, viewWidth_, viewHeight_);
    glGenFramebuffers(1, &viewFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("render: the view frame buffer is incomplete");
    return viewFbo_;
}

// Takes its size from the view, so EnsureView must have run first. The equal size lets one pixel
// box address the view and both history textures.
void FrameTargets::EnsureHistory() {
    if (historyFbo_[0]) return;
    for (int i = 0; i < 2; ++i) {
        historyColor_[i] = ColorTarget(viewWidth_, viewHeight_);
        glGenFramebuffers(1, &historyFbo_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyColor_[i], 0);
    }
}

void FrameTargets::MotionBlur(const CameraView& view, const engine::MotionBlur& blur, PixelBox r, int64_t frameNumber) {
    EnsureHistory();
    uint64_t camera = view.camera->InstanceId();
    // A history of another box (the scale moved) is of another picture: start again.
    bool continuing = historyCamera_ == camera && historyFrame_ == frameNumber - 1 && SameBox(historyBox_, r);
    historyCamera_ = camera;
    historyFrame_ = frameNumber;
    historyBox_ = r;
    // A texture must not be sampled while it is being drawn into, so the two take turns: with 0
    // current, the pass reads 0 and writes 1, and the last line makes 1 current.
    int next = 1 - historyCurrent_;
    glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_[next]);
    glViewport(r.x, r.y, r.w, r.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    blend_.Use();
    // Unit 0 is selected last so that it stays the active one for later texture binds.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, historyColor_[historyCurrent_]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, viewColor_);
    float fw = static_cast<float>(viewWidth_), fh = static_cast<float>(viewHeight_);
    // The box is passed as fractions of the whole texture, since the picture may fill only part of
    // it: a 960 pixel wide box at x 0 in a 1920 texture gives 0 and 0.5.
    glUniform4f(blend_.Uniform("uRect"), static_cast<float>(r.x) / fw, static_cast<float>(r.y) / fh,
                static_cast<float>(r.w) / fw, static_cast<float>(r.h) / fh);
    glUniform2f(blend_.Uniform("uTexel"), 1.0f / fw, 1.0f / fh);
    // How much of this frame goes in; all of it when there is nothing to blend with.
    glUniform1f(blend_.Uniform("uAlpha"), continuing ? 1.0f - std::clamp(blur.blurAmount, 0.0f, 0.92f) : 1.0f);
    glUniform1i(blend_.Uniform("uBlur"), blur.extraBlur ? 1 : 0);
    // The core profile refuses to draw without a bound vertex array, even though this one triangle
    // reads no attributes.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    historyCurrent_ = next;
}

// Source and destination boxes are the same, so nearest filtering copies each pixel unchanged. The
// view is left bound for both reading and drawing.
void FrameTargets::PutBlurBack(PixelBox b) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, historyFbo_[historyCurrent_]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewFbo_);
    glBlitFramebuffer(b.x, b.y, b.x + b.w, b.y + b.h, b.x, b.y, b.x + b.w, b.y + b.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
}

void FrameTargets::ResolveView(PixelBox area, const PixelBox* blurred) {
    GLuint source = viewFbo_;
    // When the blurred box is the whole area, the history already holds the full picture and the
    // copy back into the view is saved.
    if (blurred && SameBox(*blurred, area))
        source = historyFbo_[historyCurrent_];
    else if (blurred)
        PutBlurBack(*blurred);  // the blurred camera has only part of the view
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Output());
    // Equal sizes map pixel to pixel, so nearest keeps them exact; a 960x540 area stretched to
    // 1920x1080 needs linear.
    bool same = area.w == width_ && area.h == height_;
    glBlitFramebuffer(area.x, area.y, area.x + area.w, area.y + area.h, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, Output());
}

RgbaImage FrameTargets::Read(bool front) const {
    RgbaImage img;
    // The image keeps its width of 0, which Screenshot takes as failure.
    if (width_ <= 0 || height_ <= 0) return img;
    img.width = width_;
    img.height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Output());
    // OpenGL ES has no GL_FRONT to read from, so `front` must be false there, as ReadFrame
    // ensures. The read buffer is set back to GL_BACK afterwards because it is lasting state.
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    img.pixels.resize(raw.size());
    size_t row = static_cast<size_t>(width_) * 4;
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&raw[static_cast<size_t>(height_ - 1 - y) * row], row, &img.pixels[static_cast<size_t>(y) * row]);
    // Blending can leave any alpha in the framebuffer; forcing 255 keeps the saved image opaque.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace engine::gl
