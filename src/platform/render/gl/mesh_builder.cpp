/*
 * Turns a mesh definition into vertices, indices and an axis-aligned box on the CPU. BuildMesh
 * picks a shape generator, which adds its corners through a Builder; the Builder winds triangles
 * by the normals at their corners, so generators must give outward normals. A composite runs a
 * generator for each part and then moves just the vertices that part added. HashMeshDef walks the
 * same definition to make a cache key, so a new field that changes the geometry has to be hashed
 * there too.
 */
#include "platform/render/gl/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::gl {

namespace {

constexpr float kTwoPi = 6.28318530718f;

class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    // The normal needs only a direction, since it is normalised here. The vertex takes the colour
    // current at this moment, so SetColor must come before the shape it is meant for.
    uint32_t Vertex(Vector3 p, Vector3 n) {
        out_.vertices.push_back({p, n.Normalized(), color_});
        return static_cast<uint32_t>(out_.vertices.size() - 1);
    }

    // Any order: the winding is fixed from the vertex normals so that every shape below can
    // list its corners in whichever order reads best.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const MeshVertex& va = out_.vertices[a];
        const MeshVertex& vb = out_.vertices[b];
        const MeshVertex& vc = out_.vertices[c];
        Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        // The cross product is twice the triangle's area, so this drops triangles with no real
        // surface, such as half of each quad where a lathe closes to a point.
        if (face.SqrMagnitude() < 1e-14f) return;
        Vector3 n = va.normal + vb.normal + vc.normal;
        // For the plane, with half sizes x and z, the first triangle gives a face of (0, -4xz, 0)
        // against normals pointing up; the dot product is negative and two corners swap.
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }
    // The corners must go round the edge, because the split runs along a to c. If one half
    // collapses, the other is still added.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    void SetColor(uint32_t c) { color_ = c; }
    size_t VertexCount() const { return out_.vertices.size(); }

private:
    MeshData& out_;
    uint32_t color_ = 0xFFFFFFFFu;
};

Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Div(Vector3 a, Vector3 b) {
    // A zero radius gives 0 instead of infinity, so a flattened ellipsoid keeps finite normals.
    auto d = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// Each face has its own four vertices, 24 in all, because shared corners would blend the normals
// and round off the edges. For axis 1 and sign 1 the normal is up, u is forward and v is right.
void AddBox(Builder& b, Vector3 size) {
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 u = axes[(axis + 1) % 3];
            Vector3 v = axes[(axis + 2) % 3];
            Vector3 c = Mul(n, h);
            Vector3 du = Mul(u, h), dv = Mul(v, h);
            uint32_t i0 = b.Vertex(c - du - dv, n);
            uint32_t i1 = b.Vertex(c + du - dv, n);
            uint32_t i2 = b.Vertex(c + du + dv, n);
            uint32_t i3 = b.Vertex(c - du + dv, n);
            b.Quad(i0, i1, i2, i3);
        }
}

// Faces up only, and size.y is ignored.
void AddPlane(Builder& b, Vector3 size) {
    Vector3 n = Vector3::Up();
    float x = size.x * 0.5f, z = size.z * 0.5f;
    // The compiler may evaluate these arguments in any order. The returned indices still name the
    // right corners; only the order of the vertices in the buffer can differ.
    b.Quad(b.Vertex({-x, 0, -z}, n), b.Vertex({x, 0, -z}, n), b.Vertex({x, 0, z}, n), b.Vertex({-x, 0, z}, n));
}

// A ring of points on an ellipse of radii rx, rz at height y; normals from `normalAt`.
template <class NormalFn>
uint32_t Ring(Builder& b, int segments, float rx, float rz, float y, NormalFn normalAt) {
    // The ring's vertices are consecutive from the returned index, and the first is not repeated
    // at the end. Users of a ring therefore wrap with % segments.
    uint32_t first = static_cast<uint32_t>(b.VertexCount());
    for (int j = 0; j < segments; ++j) {
        float a = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        b.Vertex({rx * c, y, rz * s}, normalAt(c, s));
    }
    return first;
}

// Both rings must have the same number of segments and start at the same angle. With 8 segments
// the last quad joins points 7 and 0.
void Stitch(Builder& b, uint32_t lower, uint32_t upper, int segments) {
    for (int j = 0; j < segments; ++j) {
        uint32_t j1 = static_cast<uint32_t>((j + 1) % segments);
        b.Quad(lower + static_cast<uint32_t>(j), lower + j1, upper + j1, upper + static_cast<uint32_t>(j));
    }
}

// Adds its own ring instead of reusing the side's, so that the flat normals meet the side in a
// hard edge.
void Cap(Builder& b, int segments, float rx, float rz, float y, bool up) {
    Vector3 n = up ? Vector3::Up() : Vector3::Down();
    uint32_t ring = Ring(b, segments, rx, rz, y, [&](float, float) { return n; });
    uint32_t centre = b.Vertex({0, y, 0}, n);
    for (int j = 0; j < segments; ++j)
        b.Triangle(centre, ring + static_cast<uint32_t>(j), ring + static_cast<uint32_t>((j + 1) % segments));
}

// An ellipsoid-capped shape: rings from the bottom pole to the top pole. The lower half is
// centred at -halfBody, the upper at +halfBody, so halfBody 0 is a sphere.
void AddRounded(Builder& b, Vector3 radii, float halfBody, int segments) {
    // An even count puts a ring exactly on the equator, where a capsule has to be split: 14
    // segments give 7, raised to 8, and ring 4 is the equator.
    int rings = std::max(2, segments / 2);
    if (rings % 2) ++rings;
    // The normal of an ellipsoid is the position from its centre divided by the squared radii,
    // which the rings below multiply in.
    Vector3 inv2 = Div(Vector3::One(), Mul(radii, radii));
    uint32_t bottom = b.Vertex({0, -halfBody - radii.y, 0}, Vector3::Down());
    uint32_t previous = 0;
    bool havePrevious = false;
    for (int i = 1; i < rings; ++i) {
        // Runs from -90 to 90 degrees; with 8 rings, i = 2 is -45. Both ends are left out because
        // the poles are single vertices.
        float phi = 3.14159265f * static_cast<float>(i) / static_cast<float>(rings) - 1.57079633f;
        float sy = std::sin(phi), cy = std::cos(phi);
        auto addRing = [&](float centreY) {
            return Ring(b, segments, radii.x * cy, radii.z * cy, centreY + radii.y * sy, [&](float c, float s) {
                return Mul(Vector3{radii.x * cy * c, radii.y * sy, radii.z * cy * s}, inv2);
            });
        };
        if (i * 2 == rings && halfBody > 0) {
            // The equator twice: the straight body of a capsule joins the two halves.
            uint32_t low = addRing(-halfBody);
            if (havePrevious) Stitch(b, previous, low, segments);
            uint32_t high = addRing(halfBody);
            Stitch(b, low, high, segments);
            previous = high;
        } else {
            // On a sphere, rounding may put the equator's phi on either side of zero, which is
            // harmless as both centres are then 0.
            uint32_t ring = addRing(phi < 0 ? -halfBody : halfBody);
            if (havePrevious)
                Stitch(b, previous, ring, segments);
            else
                for (int j = 0; j < segments; ++j)
                    b.Triangle(bottom, ring + static_cast<uint32_t>(j), ring + static_cast<uint32_t>((j + 1) % segments));
            previous = ring;
        }
        havePrevious = true;
    }
    uint32_t top = b.Vertex({0, halfBody + radii.y, 0}, Vector3::Up());
    for (int j = 0; j < segments; ++j)
        b.Triangle(top, previous + static_cast<uint32_t>(j), previous + static_cast<uint32_t>((j + 1) % segments));
}

void AddCylinder(Builder& b, Vector3 size, int segments) {
    float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y * 0.5f;
    // Dividing by the radii gives the normal of an ellipse: with rx 2 and rz 1, at 45 degrees it
    // is (0.35, 0, 0.71) and leans towards the flatter side. The minimum guards a zero radius.
    auto side = [&](float c, float s) { return Vector3{c / std::max(rx, 1e-6f), 0, s / std::max(rz, 1e-6f)}; };
    uint32_t low = Ring(b, segments, rx, rz, -h, side);
    uint32_t high = Ring(b, segments, rx, rz, h, side);
    Stitch(b, low, high, segments);
    Cap(b, segments, rx, rz, -h, false);
    Cap(b, segments, rx, rz, h, true);
}

void AddCone(Builder& b, Vector3 size, int segments) {
    float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y;
    float y0 = -size.y * 0.5f, y1 = size.y * 0.5f;
    // The side normal of an elliptic cone: the gradient of (x/rx)^2 + (z/rz)^2 = ((y1-y)/h)^2.
    auto slant = [&](float c, float s) {
        return Vector3{c / std::max(rx, 1e-6f), 1.0f / std::max(h, 1e-6f), s / std::max(rz, 1e-6f)};
    };
    uint32_t base = Ring(b, segments, rx, rz, y0, slant);
    for (int j = 0; j < segments; ++j) {
        // Each side triangle gets its own apex vertex with the normal of its middle direction, as
        // one shared apex could have only one normal. With 4 segments the first apex looks towards
        // 45 degrees.
        float a = kTwoPi * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
        uint32_t apex = b.Vertex({0, y1, 0}, slant(std::cos(a), std::sin(a)));
        b.Triangle(apex, base + static_cast<uint32_t>(j), base + static_cast<uint32_t>((j + 1) % segments));
    }
    Cap(b, segments, rx, rz, y0, false);
}

// The profile holds (radius, height) points and must run from bottom to top: the normals and the
// down and up caps at its ends depend on that order.
void AddLathe(Builder& b, const std::vector<Vector2>& profile, Vector3 scale, int segments) {
    if (profile.size() < 2) return;
    size_t n = profile.size();
    std::vector<uint32_t> rings(n);
    for (size_t k = 0; k < n; ++k) {
        // The tangent spans both neighbours, which smooths the bend; the end points use their
        // single neighbour. For (1, 0), (1, 2), (0, 3) at scale 1, the middle tangent is (-1, 3)
        // and its normal (3, 1).
        Vector2 prev = profile[k == 0 ? 0 : k - 1];
        Vector2 next = profile[k + 1 < n ? k + 1 : n - 1];
        // Tangent (dr, dh) up the profile; outward is (dh, -dr) in the (radius, height) plane.
        Vector2 t{(next.x - prev.x) * scale.x, (next.y - prev.y) * scale.y};
        float nr = t.y, ny = -t.x;
        float len = std::sqrt(nr * nr + ny * ny);
        // Coinciding neighbours give no tangent, so the normal points straight out from the axis.
        if (len < 1e-9f) nr = 1, ny = 0;
        float r = std::max(0.0f, profile[k].x);
        rings[k] = Ring(b, segments, r * scale.x, r * scale.z, profile[k].y * scale.y,
                        [&](float c, float s) { return Vector3{nr * c, ny, nr * s}; });
    }
    for (size_t k = 0; k + 1 < n; ++k) Stitch(b, rings[k], rings[k + 1], segments);
    // An end at radius 0 is already closed by its last band and needs no cap.
    if (profile.front().x > 0) Cap(b, segments, profile.front().x * scale.x, profile.front().x * scale.z,
                                   profile.front().y * scale.y, false);
    if (profile.back().x > 0) Cap(b, segments, profile.back().x * scale.x, profile.back().x * scale.z,
                                  profile.back().y * scale.y, true);
}

void AddShape(Builder& b, MeshShape shape, Vector3 size, const std::vector<Vector2>& profile, int segments) {
    // Fewer than 3 segments enclose nothing, so zero and negative counts become 3; the upper limit
    // bounds the vertex count.
    segments = std::clamp(segments, 3, 256);
    switch (shape) {
        case MeshShape::Box: AddBox(b, size); break;
        case MeshShape::Sphere: AddRounded(b, size * 0.5f, 0.0f, segments); break;
        case MeshShape::Cylinder: AddCylinder(b, size, segments); break;
        case MeshShape::Capsule: {
            float rx = size.x * 0.5f, rz = size.z * 0.5f;
            // The cap's height is the mean of the two radii but at most half the total. Size (1,
            // 2, 1) gives a cap of 0.5 and a half body of 0.5; at height 0.6 the cap is 0.3 and no
            // straight body remains.
            float cap = std::min(size.y * 0.5f, 0.5f * (rx + rz));
            AddRounded(b, {rx, cap, rz}, size.y * 0.5f - cap, segments);
            break;
        }
        case MeshShape::Cone: AddCone(b, size, segments); break;
        case MeshShape::Plane: AddPlane(b, size); break;
        case MeshShape::Lathe: AddLathe(b, profile, size, segments); break;
        // Adds nothing: BuildMesh expands the parts itself, one level deep.
        case MeshShape::Composite: break;
    }
}

void Bounds(MeshData& m) {
    // Without this an empty mesh would keep the inverted starting box, with its minimum above its
    // maximum.
    if (m.vertices.empty()) {
        m.boundsMin = m.boundsMax = Vector3::Zero();
        return;
    }
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 lo{big, big, big}, hi{-big, -big, -big};
    for (const MeshVertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    m.boundsMin = lo;
    m.boundsMax = hi;
}

// Each byte is mixed into all that came before, so the order of the calls is part of the key.
// Values go in as they lie in memory.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void F(float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 build the same mesh
        Bytes(&f, sizeof f);
    }
    void I(int i) { Bytes(&i, sizeof i); }
    void V(Vector3 v) { F(v.x), F(v.y), F(v.z); }
    void Profile(const std::vector<Vector2>& p) {
        // The length goes in first so that the points of one profile cannot be mistaken for the
        // values that follow it.
        I(static_cast<int>(p.size()));
        for (Vector2 q : p) F(q.x), F(q.y);
    }
};

}  // namespace

uint32_t PackColor(Color c) {
    // Out-of-range channels are clamped before rounding, so none can spill into its neighbour; 0.5
    // becomes 127.5 and then 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

MeshData BuildMesh(const MeshDef& def) {
    MeshData out;
    Builder b(out);
    if (def.shape != MeshShape::Composite) {
        // A lathe's profile is in local units; every other shape fills `size`.
        Vector3 size = def.shape == MeshShape::Lathe ? Vector3::One() : def.size;
        AddShape(b, def.shape, size, def.profile, def.segments);
    } else {
        for (const MeshPart& part : def.parts) {
            if (part.shape == MeshShape::Composite) continue;
            // Marks where this part's vertices begin, so the placement below leaves earlier parts
            // alone.
            size_t first = out.vertices.size();
            b.SetColor(PackColor(part.color));
            // The part's scale is applied here as the shape's size, so a part is scaled, then
            // rotated, then offset. A part without segments of its own takes the definition's; the
            // definition's size plays no role in a composite.
            AddShape(b, part.shape, part.scale, part.profile, part.segments > 0 ? part.segments : def.segments);
            Quaternion r = part.rotation.Normalized();
            for (size_t i = first; i < out.vertices.size(); ++i) {
                MeshVertex& v = out.vertices[i];
                v.position = r * v.position + part.offset;
                v.normal = (r * v.normal).Normalized();
            }
        }
    }
    Bounds(out);
    return out;
}

// Fields the shape ignores are hashed too, such as the size of a lathe, so two definitions can
// differ in key and still build the same mesh. That costs a second copy but never a wrong mesh.
uint64_t HashMeshDef(const MeshDef& def) {
    Hasher h;
    h.I(static_cast<int>(def.shape));
    h.V(def.size);
    h.I(def.segments);
    h.Profile(def.profile);
    h.I(static_cast<int>(def.parts.size()));
    for (const MeshPart& p : def.parts) {
        h.I(static_cast<int>(p.shape));
        h.V(p.offset);
        h.F(p.rotation.x), h.F(p.rotation.y), h.F(p.rotation.z), h.F(p.rotation.w);
        h.V(p.scale);
        h.F(p.color.r), h.F(p.color.g), h.F(p.color.b), h.F(p.color.a);
        h.Profile(p.profile);
        h.I(p.segments);
    }
    return h.h;
}

}  // namespace engine::gl
