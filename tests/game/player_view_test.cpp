/*
 * Checks what the player sees and does in first person: firing after an aim, the aim ray and its
 * pointer, walking on the ground, damage, and the sway of the gun model. Each fixture builds its
 * component on a bare object, steps the app so that it is running, then sets public fields or
 * simulated keys and reads the outcome after further steps. The firing tests use the camera and
 * gun rig of level 0, while walking and sway need only the objects made here.
 */
#include <string>

#include "aim_fixture.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/player_controller.h"
#include "game/shooting/player_movements.h"
#include "game/shooting/weapon_sway.h"

using namespace engine;
using game_test::AimTest;
using GunState = GunController::GunState;

namespace {

// Wires a PlayerMovements by hand to the rig, camera and bullet template of a running level, with
// a separate spawn point whose children are the bullets fired.
class HoldToAim : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        // Comes before the lookups below, which find their objects in the level it starts.
        Play(0);
        GameObject* go = GameObject::Create("HoldToAim");
        aim = go->AddComponent<PlayerMovements>();
        aim->_animControllerScript = Rig();
        aim->_cameraController = Get<MainCameraController>("MainCamera");
        aim->bullet = Find("@HitEffect");
        spawn = GameObject::Create("Spawn");
        spawn->transform.SetPosition({0, 1, 2});
        Step();
        // Set after the step, so nothing the component does in its first frame can replace it.
        aim->_bulletSpawnPos = &spawn->transform;
    }
    PlayerMovements* aim = nullptr;
    GameObject* spawn = nullptr;
};

// Firing needs both canIShoot and a ray state of Start. With either one missing, Shoot cancels the
// aim instead of leaving it pending.
TEST_F(HoldToAim, FiresOnlyOnceItsAimHasCompletedAndItsAimRayRan) {
    struct Case {
        bool aimComplete;
        PlayerMovements::RayState ray;
        bool fires;
    };
    const Case cases[] = {
        {true, PlayerMovements::RayState::Start, true},
        {false, PlayerMovements::RayState::Start, false},
        {true, PlayerMovements::RayState::none, false},
        {true, PlayerMovements::RayState::Stop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aimComplete) + " " + std::to_string(static_cast<int>(c.ray)));
        // Bullets are counted as children of the spawn point, so those of the last case must go
        // first. Counting down keeps the remaining indexes valid if the list shrinks.
        for (int i = spawn->transform.ChildCount() - 1; i >= 0; --i)
            Component::Destroy(&spawn->transform.GetChild(i)->gameObject());
        Step();
        // Ready and 20 differ from the Idle and 45 expected after a refused shot, so those checks
        // cannot pass on values that were there already.
        Rig()->gunState(GunState::Ready);
        View()->fieldOfView = 20.0f;
        // A static flag that outlives each case and is cleared by a shot, so it is set afresh
        // every time.
        PlayerMovements::canIShoot = c.aimComplete;
        aim->shootState = c.ray;
        aim->currentState = mGameManager::GameState::GameStart;
        logs.clear();
        aim->Shoot();
        if (!c.fires) {
            EXPECT_EQ(State(), GunState::Idle) << "the gun goes back to idle";
            EXPECT_EQ(aim->currentState, mGameManager::GameState::none);
            EXPECT_EQ(View()->fieldOfView, 45.0f) << "the main camera zooms out at once";
        }
        // 0.1 seconds falls before the 0.2 second delay and the next 0.2 brings the total to 0.3,
        // so the two counts lie on either side of it.
        StepSeconds(0.1f);
        EXPECT_EQ(spawn->transform.ChildCount(), 0) << "the bullet follows 0.2 seconds later";
        StepSeconds(0.2f);
        EXPECT_EQ(spawn->transform.ChildCount(), c.fires ? 1 : 0);
        EXPECT_EQ(Logged("Shoot"), c.fires);
        if (c.fires) {
            EXPECT_EQ(aim->shootState, PlayerMovements::RayState::Stop);
            EXPECT_FALSE(PlayerMovements::canIShoot);
            EXPECT_EQ(aim->currentState, mGameManager::GameState::Gameover);
            EXPECT_EQ(spawn->transform.GetChild(0)->LocalPosition(), Vector3::Zero());
        }
    }
}

TEST_F(HoldToAim, AimRayMarksATargetOrPointsAhead) {
    aim->targetPointer = GameObject::Create("Pointer")->AddComponent<SpriteRenderer>();
    aim->aimPointSprites = {"nothing", "target"};
    // Casting from the camera's position makes the ray follow the player's line of sight.
    aim->transform().SetPosition(View()->transform().Position());
    struct Case {
        const char* what;
        Vector3 lookAt;
        const char* sprite;
        const char* hit;  // null: nothing under the aim
    };
    const Case cases[] = {
        {"board", {0, 1.5f, 30}, "target", "Board"},
        {"open sky", {0, 50, 30}, "nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aim->transform().LookAt(c.lookAt);
        aim->RayCastTargets();
        // Holds in both cases: the ray only has to run, not to hit something, for a shot to be
        // allowed.
        EXPECT_EQ(aim->shootState, PlayerMovements::RayState::Start);
        EXPECT_EQ(aim->targetPointer->sprite, c.sprite);
        if (c.hit) {
            ASSERT_TRUE(aim->hittedTarget);
            EXPECT_EQ(aim->hittedTarget->Name(), c.hit);
            EXPECT_LT(Vector3::Distance(aim->targetPointer->transform().Position(), aim->HittedPoint), 1e-4f);
        } else {
            EXPECT_LT(Vector3::Distance(aim->targetPointer->transform().Position(), aim->transform().Forward() * 2.0f),
                      1e-4f);
            EXPECT_FALSE(aim->isAimedTarget);
        }
    }
}

// Drops a player from a height of 3 onto flat ground, with keys supplied by the simulated input.
class Walking : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        Finger();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform.SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so its top lies at 0 and a standing player's height
        // equals footOffset. It reaches 50 units each way, well past the 12 walked below.
        ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
        GameObject* go = GameObject::Create("Player");
        go->transform.SetPosition({0, 3, 0});
        walker = go->AddComponent<playercontroller>();
        player = go;
        Step();
    }
    playercontroller* walker = nullptr;
    // Kept as a Ref because the damage test asks whether the object still exists after it has been
    // destroyed.
    Ref<GameObject> player;
};

TEST_F(Walking, FallsOntoTheGroundAndWalksAndRunsAlongTheHeading) {
    StepSeconds(1.0f);
    EXPECT_TRUE(walker->IsGrounded());
    EXPECT_NEAR(player->transform.Position().y, walker->footOffset, 1e-3f);

    Finger().KeyDown(KeyCode::D);
    StepSeconds(1.0f);
    // Walking covers 4 units in a second. With LeftAlt held the next second adds 8, which gives
    // the 12 expected below.
    EXPECT_NEAR(player->transform.Position().x, 4.0f, 0.1f);
    Finger().KeyDown(KeyCode::LeftAlt);
    StepSeconds(1.0f);
    EXPECT_NEAR(player->transform.Position().x, 12.0f, 0.2f);
    EXPECT_TRUE(walker->running);
    Finger().KeyUp(KeyCode::D);
    Finger().KeyUp(KeyCode::LeftAlt);
    // With the flag off, half a second of W must leave z at 0, where walking would have covered
    // about 2 units.
    walker->isenabled = false;
    Finger().KeyDown(KeyCode::W);
    StepSeconds(0.5f);
    EXPECT_FALSE(walker->MoverEnabled());
    EXPECT_NEAR(player->transform.Position().z, 0.0f, 1e-4f);
}

// 60 points of damage leave the player alive, and 40 more bring the total to 100 and destroy the
// object.
TEST_F(Walking, RunsOutOfHitPointsAndIsGone) {
    walker->Damage(60);
    Step();
    EXPECT_TRUE(player);
    walker->Damage(40);
    Step(2);
    EXPECT_FALSE(player);
}

class Sway : public AimTest {};

// Adding 2.1 a frame to 350 passes 360 on the fifth frame, at 360.5. A tilt taken from the plain
// difference of wrapped angles would jump there, so it must read 5 on all ten frames.
TEST_F(Sway, GunTiltsAgainstTheTurnAndCrossingNorthIsNoJolt) {
    GameObject* camera = GameObject::Create("Camera");
    float yaw = 350.0f;
    camera->transform.SetEulerAngles({0, yaw, 0});
    GameObject* model = GameObject::Create("Model");
    auto* sway = model->AddComponent<weaponSway>();
    sway->myCamera = &camera->transform;
    Step();
    for (int i = 0; i < 10; ++i) {
        // 105 degrees a second to the right, through 0.
        yaw += 2.1f;
        camera->transform.SetEulerAngles({0, yaw, 0});
        Step();
        EXPECT_EQ(sway->Ytilt, 5.0f) << "frame " << i;
        EXPECT_EQ(sway->Xtilt, 0.0f);
    }
    // DeltaAngle makes the angle signed, so a model turned to 357 reads as -3 and can be compared
    // with the limits.
    EXPECT_GT(Mathf::DeltaAngle(0.0f, model->transform.LocalEulerAngles().y), -5.0f);
    EXPECT_LT(Mathf::DeltaAngle(0.0f, model->transform.LocalEulerAngles().y), -0.1f) << "the gun lags the turn";

    // 20 degrees a frame is nearly ten times the earlier turn, enough to drive the tilt to its
    // limit.
    for (int i = 0; i < 3; ++i) {
        yaw += 20.0f;
        camera->transform.SetEulerAngles({0, yaw, 0});
        Step();
    }
    EXPECT_EQ(sway->Ytilt, sway->maxrotate) << "clamped";
}

}  // namespace
