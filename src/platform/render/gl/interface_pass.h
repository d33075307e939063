#pragma once
// The interface drawn over every camera, from the UI module's draw list (internal to render/gl).

#include <string>

#include "platform/render/gl/atlas_textures.h"
#include "platform/render/gl/gl_util.h"
#include "platform/ui/draw/ui_painter.h"

namespace engine::gl {

class InterfacePass {
public:
    InterfacePass() = default;
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;
    ~InterfacePass();

    bool Init(bool gles, std::string& error);
    // Into `framebuffer`, whose pixels may differ from the interface's screen for a frame.
    void Draw(const UiModule& ui, GLuint framebuffer, int width, int height, AtlasTextures& atlases);

private:
    Program program_;
    StreamBuffers buffers_;
    uidraw::UiGeometry geometry_;
};

}  // namespace engine::gl
