/*
 * Runs the player's gun rig in real levels and checks which gun is shown, how shots and zooms are
 * requested, when a gun locks, and what a hit does. The interface's gun choice is written before
 * the level loads, because the rig takes its gun from it. Requests and counters pass through
 * PlayerPrefs keys, and scores through mGameManager's static localScore and the level's
 * totalScore. The later tests skip the aiming and call the hit handlers directly with targets of
 * level 0.
 */
#include "game_fixture.h"
#include "game/play/m_game_manager.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/touch_controller.h"
#include "game/targets/targets_behaviour.h"

using namespace engine;
using game_test::GameTest;
using GunState = GunController::GunState;

namespace {

constexpr const char* kRig = "KitControlls/PlayerRig";
constexpr const char* kGuns = "KitControlls/PlayerRig/ViewCamera/GunRig";

// The getters look objects up by path in the loaded scene, so they need a level that has been
// started. Without one Handle() is null and Current() would dereference it.
class GunRig : public GameTest {
protected:
    // Starts a level with the gun the interface has selected.
    void StartWithGun(int level, int guntype, int gunmodel) {
        // Has to come before the two assignments, as UI_Handler exists once the interface is open.
        // StartLevel then finds the interface there and doesn't open it again.
        OpenInterface();
        UI_Handler::_instance->guntype = guntype;
        UI_Handler::_instance->gunmodel = gunmodel;
        StartLevel(level);
        Step();
    }
    GunHanddle* Handle() const { return Get<GunHanddle>(kRig); }
    GunController* Controller() const { return Get<GunController>(kGuns); }
    Gun* Current() const { return Handle()->CurrentGun.Get(); }
    // Counts the bullets alive in the whole app, whichever gun fired them.
    size_t Bullets() const { return app->FindObjectsOfType<AS_Bullet>().size(); }
    TouchController* Touch() const { return Get<TouchController>("KitControlls/PlayerRig/ViewCamera"); }
    Camera* View() const { return Get<Camera>("KitControlls/PlayerRig/ViewCamera"); }
};

TEST_F(GunRig, ModelComesFromTheSelectedGunAndTheLevelWhateverIndexIsAsked) {
    struct Case {
        const char* what;
        int level, guntype, gunmodel;
        const char* shown;
        bool pistol;
    };
    // In level 0, gunmodel picks the family (0 sniper, 1 shotgun) and guntype the gun within it,
    // so 2 and 0 give Sniper2. In the bonus levels 5 and 11 the pistol is shown whatever was
    // chosen.
    const Case cases[] = {
        {"fresh store", 0, 0, 0, "Sniper0", false},
        {"second sniper", 0, 2, 0, "Sniper2", false},
        {"second family", 0, 1, 1, "Shotgun1", true},
        {"bonus level", 5, 0, 0, "Pistol", true},
        {"bonus level with the second family", 11, 1, 1, "Pistol", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        StartWithGun(c.level, c.guntype, c.gunmodel);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->gameObject().Name(), c.shown);
        EXPECT_TRUE(Current()->gameObject().ActiveSelf());
        EXPECT_TRUE(Current()->Active);
        EXPECT_EQ(Current()->ispistol, c.pistol);
        EXPECT_EQ(Controller()->currentgun.Get(), &Current()->gameObject());
        EXPECT_EQ(Controller()->gunState(), GunState::Idle);
        // Exactly one gun object may be active; the others in the list must be hidden.
        for (auto& g : Handle()->Guns)
            if (g.Get() != Current()) {
                EXPECT_FALSE(g->gameObject().ActiveSelf()) << g->gameObject().Name();
            }
        // Holds for the two sniper cases. The bullet lifetime test further down relies on these 20
        // seconds.
        if (c.gunmodel == 0 && c.level == 0) {
            EXPECT_FLOAT_EQ(Current()->LifeTimeBullet, 20.0f);
        }

        Gun* before = Current();
        // The index passed in doesn't count: the gun is worked out again from the selection and
        // the level, so the same one stays.
        Handle()->SwitchGun(2);
        EXPECT_EQ(Current(), before);
    }
}

TEST_F(GunRig, FireAndZoomRequestsWaitWhileTheFinalBulletFlies) {
    StartWithGun(0, 0, 0);
    // CanIShoot and CanIZoom are requests: 1 asks, and the gun sets the key back to 0 when it
    // acts. While FinalBulletShot is 1 they have to stay at 1, so they are delayed, not lost.
    PlayerPrefs::SetInt("FinalBulletShot", 1);
    PlayerPrefs::SetInt("CanIShoot", 1);
    PlayerPrefs::SetInt("CanIZoom", 1);
    Step(3);
    EXPECT_EQ(PlayerPrefs::GetInt("CanIShoot"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 1);
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_FALSE(Current()->Zooming);

    PlayerPrefs::SetInt("FinalBulletShot", 0);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("CanIShoot"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 0);
    EXPECT_EQ(Bullets(), 1u);
    EXPECT_TRUE(Current()->Zooming);
    EXPECT_TRUE(Gun::TempboolMove);
    // A count of 1 after four frames shows that the frames spent waiting didn't count as shots.
    EXPECT_EQ(PlayerPrefs::GetInt("NofBulletsHiTTotally"), 1);
}

TEST_F(GunRig, AZoomRequestForANonScopeGunStaysPending) {
    // Selects Shotgun1, which has no scope. The request isn't consumed, so the key still reads 1
    // after two frames.
    StartWithGun(0, 1, 1);
    PlayerPrefs::SetInt("CanIZoom", 1);
    Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 1);
    EXPECT_FALSE(Current()->Zooming);
}

TEST_F(GunRig, BulletIsCreatedAtTheCameraAlongItsLineAndLivesItsLifetime) {
    StartWithGun(0, 0, 0);
    Current()->Shoot();
    auto bullets = app->FindObjectsOfType<AS_Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Transform& b = bullets[0]->transform();
    Transform& cam = View()->transform();
    EXPECT_LT(Vector3::Distance(b.Position(), cam.Position()), 0.5f);
    // 0.999 lets the bullet's direction differ from the camera's by about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(b.Forward(), cam.Forward()), 0.999f);
    // The lifetime is 20 s: at 19.9 s the bullet must still be there, and at 20.1 s it must be
    // gone.
    StepSeconds(19.9f);
    EXPECT_EQ(Bullets(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(GunRig, ShotLimitLocksAScopeGunByTheSelectedGunNumber) {
    struct Case {
        int gunNumber;  // 0: key absent
        size_t bullets;
        bool locked;
        const char* logLine;
    };
    // With gun number 1 the first shot locks the gun, so one bullet comes out of three requests;
    // with number 2 the second shot does. Numbers 8 and 9 and an absent key set no limit within
    // three shots.
    const Case cases[] = {
        {0, 3, false, nullptr},
        {1, 1, true, "Selected gun is 1"},
        {2, 2, true, "Selected gun is 2"},
        {8, 3, false, nullptr},
        {9, 3, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SelectedGunNumeberIs " + std::to_string(c.gunNumber));
        FreshApp();
        StartWithGun(0, 0, 0);
        // For 0 the key isn't written at all, so that case tests the missing key and not a stored
        // zero.
        if (c.gunNumber) PlayerPrefs::SetInt("SelectedGunNumeberIs", c.gunNumber);
        // The log belongs to the test and outlives FreshApp, so lines of earlier cases would spoil
        // the count.
        logs.clear();
        // All three calls come within one frame, so no time passes between them and the lock alone
        // decides how many bullets appear.
        for (int i = 0; i < 3; ++i) Current()->Shoot();
        EXPECT_EQ(Bullets(), c.bullets);
        EXPECT_EQ(Current()->gunState, c.locked ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Reloading"), c.locked ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("NofBulletsHiTTotally"), 3) << "every request counts";
        EXPECT_EQ(Current()->currentAnimation->clip, "Shoot");
        if (c.logLine) {
            EXPECT_EQ(CountLogged(c.logLine), 1);
        }
    }
}

TEST_F(GunRig, NonScopeGunsNeverLock) {
    StartWithGun(0, 0, 1);
    // Gun number 1 would lock a scope gun after one shot. Here all three shots give a bullet and
    // gunState stays 0.
    PlayerPrefs::SetInt("SelectedGunNumeberIs", 1);
    for (int i = 0; i < 3; ++i) Current()->Shoot();
    EXPECT_EQ(Bullets(), 3u);
    EXPECT_EQ(Current()->gunState, 0);
    EXPECT_EQ(CountLogged("SemiAuto"), 3);
}

TEST_F(GunRig, UpdateGunStateDrivesTheAnimator) {
    struct Case {
        GunState state;
        GunState after;
        bool idle;
        std::vector<const char*> triggers;
    };
    // Shoot is the one state that moves on by itself: the call fires both triggers and leaves the
    // rig in Reload. The other four stay as they were set.
    const Case cases[] = {
        {GunState::Idle, GunState::Idle, true, {}},
        {GunState::Aim, GunState::Aim, false, {"Aim"}},
        {GunState::Ready, GunState::Ready, false, {"Load"}},
        {GunState::Reload, GunState::Reload, false, {"Reload"}},
        {GunState::Shoot, GunState::Reload, false, {"Fire", "Reload"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        StartWithGun(0, 0, 0);
        GunController* rig = Controller();
        Animator* anim = rig->_animator.Get();
        ASSERT_NE(anim, nullptr);
        // Idle starts as the opposite of the expected value, so the check passes only if
        // UpdateGunState wrote it.
        anim->SetBool("Idle", !c.idle);
        rig->gunState(c.state);
        // No frame runs between this call and the checks, so the triggers are read just as the
        // call left them.
        rig->UpdateGunState();
        EXPECT_EQ(rig->gunState(), c.after);
        EXPECT_EQ(anim->GetBool("Idle"), c.idle);
        for (const char* t : {"Aim", "Load", "Reload", "Fire"}) {
            bool expected = std::find_if(c.triggers.begin(), c.triggers.end(),
                                         [t](const char* x) { return std::string(x) == t; }) != c.triggers.end();
            EXPECT_EQ(anim->GetBool(t), expected) << t;
        }
    }
}

TEST_F(GunRig, NoStateLeavesTheAnimatorAloneAndResetsTheBlend) {
    StartWithGun(0, 0, 0);
    // Starts at 0.7 so that the -1 found afterwards must come from the update.
    Controller()->blendValue = 0.7f;
    Controller()->gunState(GunState::None);
    Controller()->UpdateGunState();
    EXPECT_FLOAT_EQ(Controller()->blendValue, -1.0f);
    EXPECT_FALSE(Controller()->_animator->GetBool("Idle"));
}

TEST_F(GunRig, ScopeGunIsReadyOnceTheViewHasNearlyZoomedWithTheFingerDown) {
    struct Case {
        float fov;
        bool clicking;
        GunState state;
        bool gunShown;
    };
    // Ready needs both conditions. At 20.3 the view is 0.3 above the zoom of 20, which is near
    // enough, but a lifted finger keeps the rig in Idle; at 25 the gap of 5 is too wide even with
    // the finger down. The gun and hands are hidden only in Ready.
    const Case cases[] = {
        {20.3f, true, GunState::Ready, false},
        {20.3f, false, GunState::Idle, true},
        {25.0f, true, GunState::Idle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fov) + (c.clicking ? " finger down" : " finger up"));
        StartWithGun(0, 0, 0);
        Current()->HideGunNew(true);
        View()->fieldOfView = c.fov;
        Touch()->clicking = c.clicking;
        Step();
        EXPECT_EQ(Controller()->gunState(), c.state);
        EXPECT_EQ(Current()->GunViewGun->ActiveSelf(), c.gunShown);
        EXPECT_EQ(Current()->GunViewHands->ActiveSelf(), c.gunShown);
        EXPECT_NEAR(Current()->tempscoprval, c.fov - 20.0f, 1e-4f);
    }
}

TEST_F(GunRig, NonScopeGunHoldsTheViewAtItsZoom) {
    StartWithGun(0, 0, 1);
    // Starts far from the zoom, so reaching 20 after a single frame shows that the view is set at
    // once and not eased.
    View()->fieldOfView = 60.0f;
    Step();
    EXPECT_FLOAT_EQ(View()->fieldOfView, 20.0f);
}

TEST_F(GunRig, HitOnATargetScoresAndABoardGetsItsEffect) {
    struct Case {
        const char* target;
        int points;
        int effects;
    };
    const Case cases[] = {
        {"Targets/BoardMesh/BoardFrame/Board", 10, 1},
        {"Targets/Plank", 12, 0},
        {"Targets/Bottle", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Reloads the level for each case, so totalScore starts from nothing and the children
        // counted below hold no effect from the case before.
        StartLevel(0);
        GameObject* target = Find(c.target);
        Transform* parent = target->transform.Parent();
        int childrenBefore = parent->ChildCount();
        RaycastHit hit;
        hit.collider = target->GetComponent<BoxCollider>();
        // The point lies off the target's centre, so the check on the effect's position can tell
        // the hit point from the target's own position.
        hit.point = target->transform.Position() + Vector3{0.1f, 0.2f, -0.5f};
        logs.clear();
        target->GetComponent<AS_BulletHiter>()->OnHit(hit, nullptr);
        EXPECT_TRUE(Logged(std::string("HItted to:") + target->Name()));
        EXPECT_TRUE(Logged("YES"));
        EXPECT_EQ(mGameManager::localScore, c.points);
        EXPECT_EQ(Get<mGameManager>("LevelRuntime")->totalScore, c.points);
        // An assertion, because the lookup of the last child below needs the effect to exist. The
        // effect is added beside the target, under the target's parent.
        ASSERT_EQ(parent->ChildCount(), childrenBefore + c.effects);
        if (c.effects) {
            Transform* effect = parent->GetChild(parent->ChildCount() - 1);
            EXPECT_EQ(effect->gameObject().Name(), "HitEffect(Clone)");
            EXPECT_LT(Vector3::Distance(effect->Position(), hit.point), 1e-4f);
            EXPECT_NEAR(effect->EulerAngles().z, 270.0f, 1e-3f);
        }
    }
}

TEST_F(GunRig, HitOnAZoneWithoutATargetScoresNothing) {
    StartLevel(0);
    GameObject* rock = Find("Targets/Rock");
    RaycastHit hit;
    hit.collider = rock->GetComponent<BoxCollider>();
    // Any value but 0 will do: it has to be left as it is, while totalScore stays 0.
    mGameManager::localScore = 4;
    // TearDown compares the number of error lines exactly, so the hit must log one error, no more
    // and no fewer.
    expectedErrors = 1;
    rock->GetComponent<AS_BulletHiter>()->OnHit(hit, nullptr);
    EXPECT_EQ(Get<mGameManager>("LevelRuntime")->totalScore, 0);
    EXPECT_EQ(mGameManager::localScore, 4);
    // Stops here if nothing was logged, since the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Targets/Rock"), std::string::npos);
}

// Plank's direct parent is Targets, and the hit zone has it as RootObject after the level's first
// frame.
TEST_F(GunRig, HitZoneTakesItsParentAsRootWhenLeftEmpty) {
    StartLevel(0);
    auto* zone = Get<AS_BulletHiter>("Targets/Plank");
    EXPECT_EQ(zone->RootObject.Get(), Find("Targets"));
}

TEST_F(GunRig, PhysicsBulletDispatchesByTargetType) {
    struct Case {
        const char* target;  // nullptr: no target at all
        int shootTrue, shootFalse, misses;
        int points;
        bool targetHidden;
    };
    // Bottle raises the shoot event with false and is hidden; plank and board raise it with true
    // and stay visible. Rock is an object without a target and raises neither event, while a null
    // target counts as a miss.
    const Case cases[] = {
        {"Targets/Bottle", 0, 1, 0, 5, true},
        {"Targets/Plank", 1, 0, 0, 12, false},
        {"Targets/BoardMesh/BoardFrame/Board", 1, 0, 0, 10, false},
        {"Targets/Rock", 0, 0, 0, -1, false},
        {nullptr, 0, 0, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "nothing");
        StartLevel(0);
        int shootTrue = 0, shootFalse = 0, misses = 0;
        // The events are static and the handlers hold references to this case's counters, so both
        // are removed at the end of the loop body. It uses EXPECT and no ASSERT, which would
        // return before the removal.
        auto a = BulletController::OnShootEvent.Add([&](bool r) { ++(r ? shootTrue : shootFalse); });
        auto b = BulletController::OnBulletMissEvent.Add([&](bool) { ++misses; });
        // -1 marks a score that wasn't touched. It also shows that the points replace the value:
        // adding them would give 4 for the bottle, not 5.
        mGameManager::localScore = -1;
        GameObject* bullet = GameObject::Instantiate(*Find("@PhysicsBullet"));
        GameObject* target = c.target ? Find(c.target) : nullptr;
        bullet->GetComponent<BulletController>()->OnBulletHit(target);
        EXPECT_EQ(shootTrue, c.shootTrue);
        EXPECT_EQ(shootFalse, c.shootFalse);
        EXPECT_EQ(misses, c.misses);
        EXPECT_EQ(mGameManager::localScore, c.points);
        if (target) {
            EXPECT_EQ(!target->ActiveSelf(), c.targetHidden);
        }
        BulletController::OnShootEvent.Remove(a);
        BulletController::OnBulletMissEvent.Remove(b);
    }
}

TEST_F(GunRig, PhysicsBulletLaunchesSlowedWithItsCameraAndLeavesAtNormalSpeed) {
    StartLevel(0);
    GameObject* bullet = GameObject::Instantiate(*Find("@PhysicsBullet"));
    // The Ref turns false once the object is destroyed. The raw pointer would give no such sign
    // and mustn't be used after that.
    Ref<GameObject> alive(bullet);
    auto* ctl = bullet->GetComponent<BulletController>();
    // The bullet gets a frame before its follow camera is checked, and the launch comes after
    // that.
    Step();
    ASSERT_TRUE(ctl->_bulletFollowCamera);
    EXPECT_EQ(ctl->_bulletFollowCamera->Name(), "FollowCamera");
    ctl->SetDirection(Vector3::Forward(), Vector3{0, 0, 30}, Vector3::Back());
    Step(2);
    EXPECT_TRUE(ctl->_bulletFollowCamera->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.4f);
    EXPECT_GT(ctl->rb->velocity().z, 0.0f);
    // Ends the slow motion as well as the camera: the time scale goes from 0.4 back to 1, so the
    // rest of the flight runs at normal speed.
    ctl->OffBulletCamera();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(ctl->_bulletFollowCamera->ActiveSelf());
    EXPECT_TRUE(Logged("OFF BULLET CAMERA:PhysicsBullet(Clone)"));
    // Half a second more than the 20, which covers the few slowed frames after launch whichever
    // way their time is counted.
    StepSeconds(20.5f);
    EXPECT_FALSE(alive) << "destroys itself 20 seconds after launch";
}

}  // namespace
