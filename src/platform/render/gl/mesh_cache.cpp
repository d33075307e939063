// GPU buffers of the procedural meshes kept by definition hash, and placing them for a pass.

#include "platform/render/gl/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/mesh_builder.h"

namespace engine::gl {

namespace {
// Meshes not drawn for this many frames give their GPU buffers back.
constexpr int64_t kMeshIdleFrames = 600;

float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
}  // namespace

// Clearing the names makes a second call do nothing. Copies of a GpuMesh share the same GL
// objects, so only one of them may be released.
void GpuMesh::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

// Deleting GL objects needs the context, so the cache must go before it does.
MeshCache::~MeshCache() {
    for (auto& [key, mesh] : meshes_) mesh.Release();
}

// The result runs parallel to frame.meshes, index for index. The pointers lead into meshes_, so
// its elements must stay put when others are added, and they are good only until DropIdle erases
// their mesh.
void MeshCache::Resolve(const RenderFrame& frame, int64_t frameNumber, std::vector<GpuMesh*>& out) {
    out.clear();
    for (const MeshDrawable& d : frame.meshes) out.push_back(&Get(d.renderer->mesh, frameNumber));
}

GpuMesh& MeshCache::Get(const MeshDef& def, int64_t frameNumber) {
    // The hash alone identifies the mesh; definitions are not compared, so two with the same hash
    // would share one mesh.
    uint64_t key = HashMeshDef(def);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        MeshData data = BuildMesh(def);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so it has to be bound while that
        // array is, and the array unbound before anything else binds an index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        VertexAttribute(0, 3, GL_FLOAT, stride, offsetof(MeshVertex, position));
        VertexAttribute(1, 3, GL_FLOAT, stride, offsetof(MeshVertex, normal));
        VertexAttribute(2, 4, GL_UNSIGNED_BYTE, stride, offsetof(MeshVertex, color));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        m.center = (data.boundsMin + data.boundsMax) * 0.5f;
        // Half the box's diagonal, a sphere round all its corners: a box from -1 to 1 on each axis
        // gives about 1.73.
        m.radius = (data.boundsMax - data.boundsMin).Magnitude() * 0.5f;
        it = meshes_.emplace(key, m).first;
    }
    // Set on hits as well as new meshes, as this is what keeps a mesh from DropIdle.
    it->second.lastUsed = frameNumber;
    return it->second;
}

// A mesh last used in frame 100 is kept through frame 700 and released in 701.
void MeshCache::DropIdle(int64_t frameNumber) {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (frameNumber - it->second.lastUsed > kMeshIdleFrames) {
            it->second.Release();
            it = meshes_.erase(it);
        } else {
            ++it;
        }
}

// When this returns false, out may be partly filled and must not be used. It keeps pointers to the
// drawable and the mesh, so both must outlive it.
bool PlaceMesh(const MeshDrawable& drawable, const GpuMesh& mesh, const Frustum& volume, Vector3 eye, MeshDraw& out) {
    if (mesh.count == 0) return false;
    out.drawable = &drawable;
    out.mesh = &mesh;
    out.center = drawable.localToWorld.MultiplyPoint3x4(mesh.center);
    // The largest axis keeps the sphere big enough under uneven or mirrored scale: (1, -3, 2)
    // multiplies the radius by 3.
    out.radius = mesh.radius * MaxAbs(drawable.lossyScale);
    if (!volume.SphereVisible(out.center, out.radius)) return false;
    out.distance = Vector3::Distance(eye, out.center);
    return true;
}

}  // namespace engine::gl
