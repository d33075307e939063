/*
 * Drives whole shots at objects named by path and compares the returned report with the aim, the
 * gun, the touch and the bullet that was made. A level is started with Play before a path goes to
 * Shoot. The first test covers targets that can be reached and one that cannot, the other two
 * cover shots refused before any aiming.
 */
#include "app/shot_driver.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "aim_fixture.h"
#include "game/shooting/as_bullet.h"
#include "platform/app/application.h"

using namespace engine;
using game_test::AimTest;

namespace {

class Driver : public AimTest {
protected:
    app::ShotReport Shoot(std::string_view path) { return ShootAt(path); }
};

TEST_F(Driver, AimsTheWayAFingerDoesUntilTheViewAndTheBulletLineMeetTheTarget) {
    struct Case {
        const char* target;
        bool aimed;
        const char* detail;
    };
    const Case cases[] = {
        {"Targets/Bottle", true, ""},
        {"Targets/Plank", true, ""},
        {"/Targets/BoardMesh", true, ""},                             // its collider is on a child
        {"Targets/Rock", false, "the aim did not reach the object"},  // past the right bound
    };
    // A new app per row keeps the counts apart: Shots() is 1 for an aimed row however many rows
    // ran before, and exactly one bullet exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        FreshApp();
        Play(0);
        Vector3 aimStart = Aim().Position();
        app::ShotReport r = Shoot(c.target);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.aimed, c.aimed);
        EXPECT_EQ(r.fired, c.aimed) << "an aim not reached is taken away without firing";
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_GT(r.frames, 40) << "it waits for the zoom";
        EXPECT_LT(r.frames, c.aimed ? 400 : 1000);
        EXPECT_NE(Aim().Position(), aimStart) << "only the finger moved the aim";
        EXPECT_EQ(Shots(), c.aimed ? 1 : 0);
        if (!c.aimed) continue;

        // The bullet the gun made takes the line the driver checked.
        auto bullets = app->FindObjectsOfType<AS_Bullet>();
        ASSERT_EQ(bullets.size(), 1u);
        Transform& b = bullets[0]->transform();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(b.Position(), b.Forward(), hit));
        // The driver takes a path with a leading slash, but Find is given it without:
        // "/Targets/BoardMesh" is looked up as "Targets/BoardMesh".
        GameObject* target = Find(c.target[0] == '/' ? c.target + 1 : c.target);
        // A collider may sit on a child, as with BoardMesh, so a hit on a descendant counts as
        // well.
        EXPECT_TRUE(&hit.collider->gameObject() == target || hit.collider->transform().IsChildOf(target->transform))
            << hit.collider->gameObject().Path();
    }
}

TEST_F(Driver, ReportsWhatItCannotShootAtWithoutTouching) {
    Play(0);
    for (const char* path : {"Targets/Nowhere", "Levels"}) {
        SCOPED_TRACE(path);
        app::ShotReport r = Shoot(path);
        EXPECT_FALSE(r.aimed);
        EXPECT_FALSE(r.fired);
        EXPECT_EQ(r.frames, 0);
        EXPECT_FALSE(Touch()->clicking);
    }
    EXPECT_EQ(
        Shoot("Targets/Nowhere").ToJson(),
        "{\"shoot\":\"Targets/Nowhere\",\"aimed\":false,\"frames\":0,\"fired\":false,\"detail\":\"no such object\"}");
    EXPECT_EQ(Shoot("Levels").detail, "the object has no collider");
}

TEST_F(Driver, AGunThatCannotStartAShotIsReported) {
    Play(0);
    // With no bullets the gun does not get ready, and the driver must still lift its finger before
    // it returns.
    UIManager::_bulletcount = 0;
    app::ShotReport r = Shoot("Targets/Bottle");
    EXPECT_FALSE(r.aimed);
    EXPECT_FALSE(r.fired);
    EXPECT_EQ(r.detail, "the gun did not get ready");
    EXPECT_FALSE(Touch()->clicking);
}

}  // namespace
