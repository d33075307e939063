#pragma once
// One camera's world-space effects: trails, particles, billboards, sprites and texts, rebuilt
// facing the camera and blended over its meshes (internal to render/gl).

#include <string>

#include "platform/render/gl/atlas_textures.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/world_geometry.h"

namespace engine::gl {

class EffectsPass {
public:
    EffectsPass() = default;
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;
    ~EffectsPass();

    bool Init(bool gles, std::string& error);
    void Draw(const CameraView& view, const RenderFrame& frame, AtlasTextures& atlases);

private:
    Program effect_;
    StreamBuffers buffers_;
    EffectGeometry geometry_;
};

}  // namespace engine::gl
