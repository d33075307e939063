/*
 * Builds small physics scenes for tests to step and query. Objects come from At; Box and Sphere
 * put a collider on one, and Ball adds a body to a sphere. The engine is a fixture member, so a
 * scene lasts for one test, and the tests hold plain pointers into it.
 */
#pragma once
// A fresh engine per test and short ways to put shapes into its scene.

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace physics_testing {

// Compares axis by axis with an inclusive bound, so a tolerance of 0 demands exact equality.
inline void ExpectNear(engine::Vector3 got, engine::Vector3 want, float tol, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine engine;

    // The position is in world space even under a parent, because it is set after parenting
    // through SetPosition.
    engine::GameObject* At(const char* name, engine::Vector3 pos, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->transform.SetPosition(pos);
        return go;
    }
    engine::BoxCollider* Box(const char* name, engine::Vector3 pos, engine::Vector3 size = engine::Vector3::One()) {
        auto* c = At(name, pos)->AddComponent<engine::BoxCollider>();
        c->size = size;
        return c;
    }
    engine::SphereCollider* Sphere(const char* name, engine::Vector3 pos, float radius = 0.5f) {
        auto* c = At(name, pos)->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        return c;
    }
    // A sphere body, gravity off unless asked.
    engine::Rigidbody* Ball(const char* name, engine::Vector3 pos, float radius = 0.5f, bool gravity = false) {
        // The returned body's collider sits on the same object.
        engine::SphereCollider* c = Sphere(name, pos, radius);
        auto* rb = c->gameObject().AddComponent<engine::Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
    engine::PhysicsWorld& World() { return engine.GetOrAddModule<engine::PhysicsWorld>(); }
    // Physics steps at the default length of 0.02 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
};

}  // namespace physics_testing
