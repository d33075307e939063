/*
 * Builds meshes from shape definitions with BuildMesh and checks their bounds, triangle winding,
 * normals and vertex colours, then checks the definition hash and colour packing on their own.
 * Shape fills a MeshDef where a shape, size and segment count are enough, while the lathe and
 * composite tests add their profile or parts by hand. The finished mesh goes to ExpectNear for its
 * bounds and to ExpectOutwardClockwise for its triangles. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl/mesh_builder.h"

namespace {

using namespace engine;
using engine::gl::BuildMesh;
using engine::gl::MeshData;

MeshDef Shape(MeshShape shape, Vector3 size, int segments = 24) {
    MeshDef d;
    d.shape = shape;
    d.size = size;
    d.segments = segments;
    return d;
}

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Every triangle winds clockwise seen from the side its normals face (the renderer's front
// faces), and for a shape around `centre` that side is the outside.
void ExpectOutwardClockwise(const MeshData& m, Vector3 centre, const std::string& name) {
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // check.
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        // For a = (0,0,0), b = (0,0,1), c = (1,0,0) the cross product is (0,1,0), so this order
        // faces up. The comparisons below are strict, so a triangle of zero area fails as well:
        // its cross product is zero.
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        Vector3 mid = (a.position + b.position + c.position) / 3.0f;
        ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << t / 3;
        ASSERT_GT(Vector3::Dot(face, mid - centre), 0) << name << " triangle " << t / 3 << " faces inward";
    }
    for (const auto& v : m.vertices) ASSERT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f) << name;
}

TEST(MeshBuilder, EachShapeFillsItsBoxFacingOutward) {
    struct Case {
        const char* name;
        MeshShape shape;
        Vector3 size;
        Vector3 expectMin, expectMax;
    };
    const Case cases[] = {
        {"box", MeshShape::Box, {2, 1, 3}, {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
        {"sphere", MeshShape::Sphere, {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"ellipsoid", MeshShape::Sphere, {2, 1, 0.5f}, {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        {"cylinder", MeshShape::Cylinder, {1, 2, 1}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", MeshShape::Capsule, {1, 3, 1}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"cone", MeshShape::Cone, {1, 2, 1}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        // 32 divides by four, so a ring that starts on an axis has vertices at both the x and z
        // extremes. With 30 segments the nearest vertex would stop at 0.497 instead of 0.5,
        // outside the 1e-3 tolerance.
        MeshData m = BuildMesh(Shape(c.shape, c.size, 32));
        ASSERT_FALSE(m.indices.empty()) << c.name;
        ExpectNear(m.boundsMin, c.expectMin, 1e-3f, c.name);
        ExpectNear(m.boundsMax, c.expectMax, 1e-3f, c.name);
        ExpectOutwardClockwise(m, Vector3::Zero(), c.name);
    }
}

TEST(MeshBuilder, PlaneIsOneQuadFacingUp) {
    // The 9 must have no effect: the plane is flat, and its bounds below are 0 in y.
    MeshData m = BuildMesh(Shape(MeshShape::Plane, {4, 9, 2}));
    EXPECT_EQ(m.indices.size(), 6u);
    ExpectNear(m.boundsMin, {-2, 0, -1}, 1e-5f, "plane min");
    ExpectNear(m.boundsMax, {2, 0, 1}, 1e-5f, "plane max");
    // The reference point lies below the plane. From the origin, which is in the plane, the
    // outward test would give zero and fail.
    ExpectOutwardClockwise(m, {0, -1, 0}, "plane");
}

TEST(MeshBuilder, LatheFollowsItsProfileInLocalUnits) {
    MeshDef d;
    d.shape = MeshShape::Lathe;
    d.size = {5, 5, 5};  // ignored: the profile is in local units
    d.segments = 16;
    // Each point is a radius and a height. The first lies on the axis, so the bottom is closed by
    // the profile itself, while the last ends at radius 0.1 and leaves a hole for the cap.
    d.profile = {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.5f}, {0.1f, 0.8f}, {0.1f, 1.0f}};
    MeshData m = BuildMesh(d);
    ExpectNear(m.boundsMin, {-0.3f, 0, -0.3f}, 1e-3f, "lathe min");
    ExpectNear(m.boundsMax, {0.3f, 1.0f, 0.3f}, 1e-3f, "lathe max");
    // The neck at height 0.8..1.0 keeps radius 0.1; the top is closed by a cap facing up.
    bool topCap = false;
    for (const auto& v : m.vertices) {
        if (v.position.y > 0.85f) {
            EXPECT_LE(std::hypot(v.position.x, v.position.z), 0.1f + 1e-4f);
        }
        // The side wall has vertices at this height too, but their normals point sideways, so the
        // normal tells the cap apart.
        if (std::fabs(v.position.y - 1.0f) < 1e-5f && v.normal.y > 0.99f) topCap = true;
    }
    EXPECT_TRUE(topCap);
    // The centre is inside the body. The origin would not do, as it lies in the plane of the
    // bottom face.
    ExpectOutwardClockwise(m, {0, 0.4f, 0}, "lathe");
}

TEST(MeshBuilder, CompositePlacesColouredParts) {
    MeshDef d;
    d.shape = MeshShape::Composite;
    MeshPart trunk;
    trunk.shape = MeshShape::Cylinder;
    trunk.scale = {0.2f, 2, 0.2f};
    trunk.offset = {0, 1, 0};
    trunk.color = {0.4f, 0.2f, 0.1f, 1};
    MeshPart crown;
    crown.shape = MeshShape::Box;
    crown.scale = {1, 1, 1};
    crown.offset = {0, 2.5f, 0};
    crown.rotation = Quaternion::Euler(0, 45, 0);
    crown.color = {0.1f, 0.6f, 0.2f, 1};
    d.parts = {trunk, crown};
    MeshData m = BuildMesh(d);
    // The rotated crown reaches out to half its diagonal; the trunk stands on y = 0.
    EXPECT_NEAR(m.boundsMin.y, 0, 1e-4f);
    EXPECT_NEAR(m.boundsMax.y, 3, 1e-4f);
    EXPECT_NEAR(m.boundsMax.x, std::sqrt(0.5f), 1e-3f);
    uint32_t trunkColor = gl::PackColor(trunk.color), crownColor = gl::PackColor(crown.color);
    for (const auto& v : m.vertices) {
        // The trunk spans y 0 to 2 and the crown 2 to 3, so both have vertices at y = 2. The band
        // from 1.9 to 2.1 is left out because height cannot tell them apart there.
        if (v.position.y < 1.9f) {
            EXPECT_EQ(v.color, trunkColor);
        }
        if (v.position.y > 2.1f) {
            EXPECT_EQ(v.color, crownColor);
        }
    }
}

TEST(MeshBuilder, HashSeparatesDifferentDefinitions) {
    MeshDef a = Shape(MeshShape::Box, {1, 2, 3});
    MeshDef b = a;
    EXPECT_EQ(gl::HashMeshDef(a), gl::HashMeshDef(b));
    b.size.z = 3.01f;
    EXPECT_NE(gl::HashMeshDef(a), gl::HashMeshDef(b));
    MeshDef c = a;
    c.shape = MeshShape::Composite;
    MeshDef e = c;
    MeshPart p;
    // Even a part with default values must change the hash.
    e.parts.push_back(p);
    EXPECT_NE(gl::HashMeshDef(c), gl::HashMeshDef(e));
    MeshDef f = e;
    f.parts[0].color.r = 0.5f;
    EXPECT_NE(gl::HashMeshDef(e), gl::HashMeshDef(f));
}

TEST(MeshBuilder, PackColorPutsRedInTheLowByte) {
    EXPECT_EQ(gl::PackColor({1, 0, 0, 0}), 0x000000FFu);
    EXPECT_EQ(gl::PackColor({0, 0, 1, 1}), 0xFFFF0000u);
    // Channels are clamped to 0..1 first: 2 becomes FF and -1 becomes 00. Then 0.5 * 255 = 127.5
    // rounds up to 80.
    EXPECT_EQ(gl::PackColor({2, -1, 0.5f, 1}), 0xFF8000FFu);
}

}  // namespace
