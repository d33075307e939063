#pragma once
// The sun's shadow map and the depth pass that draws the casters into it (internal to render/gl).

#include <string>
#include <vector>

#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/mesh_cache.h"

namespace engine::gl {

class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    // Builds the depth program; the map is made when first drawn.
    bool Init(bool gles, std::string& error);
    // Texels a side, a power of two in 512..4096; remakes the map when it changes.
    void SetSize(int size);
    int Size() const { return size_; }
    GLuint Map() const { return texture_; }

    // Draws every caster of the frame that can shade the part of the view within the quality
    // level's shadow distance, into a map of the frame's shadow map size; false, with nothing
    // drawn, when the sun casts no shadow or the level draws none. Sets the light's view-projection.
    bool Draw(const CameraView& view, const RenderFrame& frame, const std::vector<GpuMesh*>& gpu,
              Matrix4x4& lightViewProjection);

private:
    void MakeMap();
    Program depth_;
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 2048;
};

}  // namespace engine::gl
