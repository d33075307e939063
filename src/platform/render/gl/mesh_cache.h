#pragma once
// GPU buffers of the procedural meshes, built on the CPU the first time a definition is drawn
// and kept by its hash; the frame's meshes placed for one pass (internal to render/gl).

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/render.h"

namespace engine::gl {

// One built mesh and its bounding sphere in mesh space.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    Vector3 center;
    float radius = 0;
    int64_t lastUsed = 0;
    void Release();
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The buffers of each of the frame's meshes, in frame order, built where missing.
    void Resolve(const RenderFrame& frame, int64_t frameNumber, std::vector<GpuMesh*>& out);
    // Meshes no frame has held for a while give their buffers back.
    void DropIdle(int64_t frameNumber);

private:
    GpuMesh& Get(const MeshDef& def, int64_t frameNumber);
    std::unordered_map<uint64_t, GpuMesh> meshes_;
};

// A mesh placed for one pass: the frame's drawable, its buffers and its bounding sphere in the world.
struct MeshDraw {
    const MeshDrawable* drawable = nullptr;
    const GpuMesh* mesh = nullptr;
    Vector3 center;
    float radius = 0;
    float distance = 0;  // from the eye to the centre

    const MeshRenderer& Renderer() const { return *drawable->renderer; }
};

// False for an empty mesh or one whose sphere lies outside the volume.
bool PlaceMesh(const MeshDrawable& drawable, const GpuMesh& mesh, const Frustum& volume, Vector3 eye, MeshDraw& out);

}  // namespace engine::gl
