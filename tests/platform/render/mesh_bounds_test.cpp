// The bounds the render module culls with hold every vertex the GL backend builds, and stay
// close to the built mesh where no rotation loosens them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/gl/mesh_builder.h"
#include "platform/render/render.h"

namespace {

using namespace engine;

// Gives the simple shapes one way in. The profile defaults to empty, and here only the lathe rows
// pass one.
MeshDef Shape(MeshShape shape, Vector3 size, std::vector<Vector2> profile = {}) {
    MeshDef d;
    d.shape = shape;
    d.size = size;
    d.segments = 7;  // odd, so no ring vertex lands on an axis by symmetry
    d.profile = std::move(profile);
    return d;
}

MeshDef Composite(std::vector<MeshPart> parts) {
    MeshDef d;
    d.shape = MeshShape::Composite;
    d.parts = std::move(parts);
    return d;
}

TEST(MeshBounds, HoldEveryBuiltVertex) {
    // Scaled unevenly and moved off the origin, so its bounds come out right only if a part's
    // scale and offset both reach its profile.
    MeshPart bottle{MeshShape::Lathe, {0, 1, 0}, Quaternion(), {2, 1, 2}};
    bottle.profile = {{0.2f, 0}, {0.5f, 0.4f}, {0.1f, 1.2f}};
    MeshPart tilted{MeshShape::Box, {1, 0, 0}, Quaternion::Euler({0, 45, 30}), {0.5f, 2, 0.5f}};
    MeshPart ball{MeshShape::Sphere, {0, -2, 3}, Quaternion(), {1, 1, 1}};
    // A composite part inside a composite builds no vertices, as the next test shows for one on
    // its own. Here it sits beside parts that do build.
    MeshPart nested{MeshShape::Composite, {50, 50, 50}};
    MeshPart low{MeshShape::Box, {0, -3, 2}, Quaternion(), {2, 1, 1}};
    struct Case {
        const char* name;
        MeshDef def;
        bool tight;  // no rotation: the box is the built one, plus the rounding margin
    };
    const Case cases[] = {
        {"box", Shape(MeshShape::Box, {2, 3, 4}), true},
        {"ellipsoid", Shape(MeshShape::Sphere, {1, 2, 1}), false},
        {"cylinder", Shape(MeshShape::Cylinder, {1, 3, 2}), false},
        {"long capsule", Shape(MeshShape::Capsule, {1, 4, 1}), false},
        {"squat capsule", Shape(MeshShape::Capsule, {3, 1, 3}), false},
        {"mirrored capsule", Shape(MeshShape::Capsule, {-1, 2, -1}), false},
        {"cone", Shape(MeshShape::Cone, {2, 3, 2}), false},
        {"plane", Shape(MeshShape::Plane, {10, 0, 10}), true},
        {"lathe", Shape(MeshShape::Lathe, {5, 5, 5}, {{0.2f, 0}, {0.5f, 0.4f}, {0.1f, 1.2f}}), false},
        {"lathe through its axis", Shape(MeshShape::Lathe, Vector3::One(), {{-0.3f, -1}, {0.4f, 1}}), false},
        {"composite", Composite({bottle, tilted, ball, nested}), false},
        {"stacked boxes", Composite({{MeshShape::Box, {0, 1, 0}}, low}), true},
    };
    for (const Case& c : cases) {
        std::optional<Bounds> b = MeshBounds(c.def);
        gl::MeshData m = gl::BuildMesh(c.def);
        // Both checks stop the test. The bounds are dereferenced just below, and an empty vertex
        // list would let the loop pass without comparing anything.
        ASSERT_TRUE(b.has_value()) << c.name;
        ASSERT_FALSE(m.vertices.empty()) << c.name;
        // The extents are half sizes, so one subtraction and one addition give the two corners.
        Vector3 lo = b->center - b->extents, hi = b->center + b->extents;
        for (const gl::MeshVertex& v : m.vertices) {
            Vector3 p = v.position;
            // The comparison has no tolerance of its own. A vertex outside by one rounding step
            // fails, so the bounds have to bring their own margin.
            ASSERT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z)
                << c.name << ": vertex " << p.x << ", " << p.y << ", " << p.z << " outside";
        }
        if (!c.tight) continue;
        for (int axis = 0; axis < 3; ++axis) {
            auto at = [axis](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
            // The builder's exact minimum and maximum are the reference. The 0.02 leaves room for
            // the margin on each side but not for a visibly loose box.
            EXPECT_NEAR(at(lo), at(m.boundsMin), 0.02f) << c.name << " axis " << axis;
            EXPECT_NEAR(at(hi), at(m.boundsMax), 0.02f) << c.name << " axis " << axis;
        }
    }
}

TEST(MeshBounds, AreNoneWhereNothingIsBuilt) {
    // Three ways to have no geometry: no parts, a part that is itself an empty composite, and a
    // lathe whose profile is one point and so has no segment to sweep.
    const MeshDef cases[] = {
        Composite({}),
        Composite({{MeshShape::Composite}}),
        Shape(MeshShape::Lathe, Vector3::One(), {{0.5f, 0}}),
    };
    for (const MeshDef& d : cases) {
        EXPECT_FALSE(MeshBounds(d).has_value());
        EXPECT_TRUE(gl::BuildMesh(d).vertices.empty());
    }
}

}  // namespace
