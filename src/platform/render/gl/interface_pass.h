#pragma once
// The interface drawn over the screen's cameras, from the UI module's draw list, with the
// cameras of its slots drawn where the list reaches them (internal to render/gl).

#include <functional>
#include <string>

#include "platform/render/gl/atlas_textures.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/picture_textures.h"
#include "platform/ui/draw/ui_painter.h"

namespace engine::gl {

class InterfacePass {
public:
    InterfacePass() = default;
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;
    ~InterfacePass();

    // Draws the cameras of a slot; may leave any GL state behind.
    using SlotDrawer = std::function<void(const CameraSlot&)>;

    bool Init(bool gles, std::string& error);
    // Into `framebuffer`, whose pixels may differ from the interface's screen for a frame.
    void Draw(const UiModule& ui, GLuint framebuffer, int width, int height, AtlasTextures& atlases,
              const SlotDrawer& drawSlot);

private:
    void UseState(GLuint framebuffer, int width, int height);

    Program program_;
    StreamBuffers buffers_;
    uidraw::UiGeometry geometry_;
    PictureTextures pictures_;
};

}  // namespace engine::gl
