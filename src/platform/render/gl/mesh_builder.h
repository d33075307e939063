#pragma once
// Procedural meshes on the CPU: triangles with normals and vertex colours for every MeshDef.
// Triangles wind clockwise seen from outside (the left-handed convention), which the GL
// backend draws as front faces.

#include <cstdint>
#include <vector>

#include "platform/render/render.h"

namespace engine::gl {

// One vertex as the GPU reads it: 28 bytes.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    uint32_t color = 0xFFFFFFFFu;  // RGBA8, red in the low byte
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vector3 boundsMin;
    Vector3 boundsMax;
};

// Packs a colour into RGBA8 with red in the low byte (the byte order GL reads).
uint32_t PackColor(Color c);

MeshData BuildMesh(const MeshDef& def);
// Equal definitions hash equal, so the backend builds each distinct mesh once.
uint64_t HashMeshDef(const MeshDef& def);

}  // namespace engine::gl
