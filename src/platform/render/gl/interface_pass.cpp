// The interface over the cameras: the draw list painted into batches of quads, each batch
// clipped by its mask, premultiplied and blended without depth; a slot's marker hands the
// frame to the slot's cameras and the interface carries on over them.

#include "platform/render/gl/interface_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl/shaders.h"

namespace engine::gl {

InterfacePass::~InterfacePass() { buffers_.Release(); }

// Create leaves the new vertex array bound, so the three attributes are recorded into it and
// drawing later needs only that one bind. Locations 0, 1 and 2 must match the inputs of the vertex
// shader.
bool InterfacePass::Init(bool gles, std::string& error) {
    if (!program_.Build(shaders::kUiVertex, shaders::kUiFragment, gles, error)) {
        error = "interface program: " + error;
        return false;
    }
    buffers_.Create();
    auto stride = static_cast<GLsizei>(sizeof(uidraw::UiVertex));
    VertexAttribute(0, 2, GL_FLOAT, stride, offsetof(uidraw::UiVertex, x));
    VertexAttribute(1, 2, GL_FLOAT, stride, offsetof(uidraw::UiVertex, u));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, stride, offsetof(uidraw::UiVertex, color));
    glBindVertexArray(0);
    return true;
}

// Sets what a batch relies on except the scissor, texture and uMode, which the loop in Draw sets
// for each batch. It runs again after each slot.
void InterfacePass::UseState(GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours arrive already multiplied by alpha, so the source factor is one: half-transparent
    // white is (0.5, 0.5, 0.5, 0.5) and adds 0.5 to half of what lies beneath.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(buffers_.vao);
}

void InterfacePass::Draw(const UiModule& ui, GLuint framebuffer, int width, int height, AtlasTextures& atlases,
                         const SlotDrawer& drawSlot) {
    geometry_.Clear();
    // Stands ahead of the early return so that it also runs on frames where the interface paints
    // nothing.
    pictures_.ReleaseUnused();
    uidraw::UiPainter painter(atlases.Sprites(), atlases.Fonts());
    painter.Paint(ui.DrawList(), geometry_);
    if (geometry_.batches.empty()) return;
    atlases.SyncGlyphs();

    buffers_.Upload(geometry_.vertices.data(), geometry_.vertices.size() * sizeof(uidraw::UiVertex), geometry_.indices);
    UseState(framebuffer, width, height);
    glUniform2f(program_.Uniform("uScreenSize"), ui.ScreenWidth(), ui.ScreenHeight());
    glUniform1i(program_.Uniform("uTex"), 0);
    // Interface pixels map onto the frame even when the two sizes differ for a frame.
    float sx = static_cast<float>(width) / std::max(1.0f, ui.ScreenWidth());
    // The floor of 1 keeps a zero-sized screen from dividing by zero. A frame 1080 high over a
    // screen 720 high gives 1.5.
    float sy = static_cast<float>(height) / std::max(1.0f, ui.ScreenHeight());
    const std::vector<Texture>& pages = atlases.SpritePages();
    // With no depth test the order of the batches is the layering, so they must not be sorted or
    // merged by texture.
    for (const uidraw::UiBatch& b : geometry_.batches) {
        if (b.cameraSlot) {
            drawSlot(*b.cameraSlot);
            // The slot's cameras may have changed the framebuffer, program or blending.
            // uScreenSize and uTex are not set again because uniform values stay with their
            // program.
            UseState(framebuffer, width, height);
            continue;
        }
        if (b.indexCount == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The box is in frame pixels from the bottom-left; its origin rounds down and its size
            // up. At scale 1.5 a clip at x 33, 21 wide, becomes 49.5 and 31.5, so 49 and 32.
            glScissor(static_cast<GLint>(std::floor(b.clip.x * sx)), static_cast<GLint>(std::floor(b.clip.y * sy)),
                      static_cast<GLsizei>(std::ceil(b.clip.width * sx)), static_cast<GLsizei>(std::ceil(b.clip.height * sy)));
        } else {
            // An earlier clipped batch leaves the scissor on, so an unclipped one has to turn it
            // off itself.
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.texture == uidraw::kGlyphTexture) {
            glUniform1i(program_.Uniform("uMode"), 1);
            glBindTexture(GL_TEXTURE_2D, atlases.Glyphs());
        } else if (b.texture == uidraw::kPictureTexture && b.picture) {
            glUniform1i(program_.Uniform("uMode"), 0);
            glBindTexture(GL_TEXTURE_2D, pictures_.For(b.picture));
        } else {
            glUniform1i(program_.Uniform("uMode"), 0);
            // A picture batch without a picture also lands here. Negative pages become 0 and pages
            // past the end become the last one; the list must hold at least one page, or size() -
            // 1 would wrap round.
            size_t page = static_cast<size_t>(std::max(0, b.texture));
            glBindTexture(GL_TEXTURE_2D, pages[std::min(page, pages.size() - 1)].id);
        }
        DrawIndexed(b.firstIndex, b.indexCount);
    }
    // Leaves depth testing and culling on and blending off for what is drawn next; the program and
    // vertex array stay bound.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
