/*
 * Fires copies of the level's bullet and checks what is decided at launch, then how speed,
 * cameras, score and prefs change up to contact and just after it. A test loads a level, adjusts
 * state such as the score or the bullets left, fires, and steps one frame, because the bullet
 * decides on its first frame. Later frames are stepped in times chosen to fall just before and
 * just after a scheduled event. The zone tests skip the flight and hand a contact straight to a
 * body zone, so damage and score can be checked without any stepping.
 */
#include "game_fixture.h"
#include "game/play/m_game_manager.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_action_preset.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/hit_zones.h"
#include "game/shooting/move_final_cam.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "game/targets/enemy.h"
#include "game/targets/g_status.h"
#include "game/targets/giant_controller.h"
#include "game/targets/targets_behaviour.h"

using namespace engine;
using game_test::GameTest;
using GunState = GunController::GunState;

namespace {

// The three animal zones hang under AnimalDummy, which carries the Enemy and gStatus that the
// tests read. In the checks below a head scores 30, lungs 20, a body 10 and the bottle 10.
constexpr const char* kHead = "AnimalDummy/Head";
constexpr const char* kLungs = "AnimalDummy/Lungs";
constexpr const char* kBody = "AnimalDummy/Body";
constexpr const char* kBottle = "Range/BottleStand/GlassBottle";

class Shot : public GameTest {
protected:
    // SlowEffectValue is static, so a value left by an earlier test would carry over. The
    // third-star test expects it to reach 1 and needs it to start from 0.
    void SetUp() override {
        GameTest::SetUp();
        AP_BulletFollowPreset::SlowEffectValue = 0.0f;
    }

    // Starts the level with the gun raised and ready to fire.
    void Start(int level) {
        StartLevel(level);
        Step();
        // Set after the level's first frame, so that nothing done in that frame can overwrite it.
        Gun()->stateOfGun = GunState::Ready;
    }
    GunController* Gun() const { return Get<GunController>("KitControlls/PlayerRig/ViewCamera/GunRig"); }
    mGameManager* Manager() const { return Get<mGameManager>("LevelRuntime"); }

    // A copy of the gun's bullet at from, flying along dir; it decides on its first frame.
    AS_Bullet* Fire(Vector3 from, Vector3 along) {
        // The level must be started first, since the template is looked up in the loaded scene and
        // dereferenced unchecked. LookRotation turns the copy's +Z to the flight direction.
        GameObject* b = GameObject::Instantiate(*Find("@Bullet"), from, Quaternion::LookRotation(along));
        bullet = b->GetComponent<AS_Bullet>();
        return bullet.Get();
    }
    // Along +Z at the object's centre, from distance in front of it.
    AS_Bullet* FireAt(std::string_view path, float distance) {
        // Only z is shifted, so the bullet keeps the x and y of the object's centre: with distance
        // 20 it starts 20 units towards -Z and flies straight at the middle.
        return Fire(Find(path)->transform.Position() - Vector3{0, 0, distance}, Vector3::Forward());
    }
    float Speed() const { return bullet->GetComponent<Rigidbody>()->velocity().Magnitude(); }
    // Steps until the level score changes; false when it did not within the time.
    bool StepUntilScored(float seconds) {
        // The score is read before the first step, so a hit scored on that very frame counts.
        // Returning on the frame of the change lets the caller check the gun, speed and prefs as
        // they stand at contact.
        int before = Manager()->totalScore;
        for (float t = 0; t < seconds; t += kFrame) {
            Step();
            if (Manager()->totalScore != before) return true;
        }
        return false;
    }

    // The latest bullet fired. It tests false once the bullet is destroyed, which is how the tests
    // see that a shot has ended; check it before using it after a long wait.
    Ref<AS_Bullet> bullet;
};

TEST_F(Shot, TheLaunchRayDecidesTheOutcome) {
    struct Case {
        const char* what;
        int level;
        Vector3 from, along;
        GunState gunAfter;
        // Expected for both FinalShotHit and ColDetected. In these cases it goes together with the
        // gun staying in Shoot.
        bool finishing;
        int scoredAtOnce;
        bool resultCheck;  // the failure check is due a second later
        bool endsSoon;     // the bullet is gone within five seconds
    };
    // The gun drops to Idle as soon as the shot is settled, by a miss, scenery or a bonus hit. It
    // stays in Shoot only while a finishing bullet is still on its way, and such a shot has
    // neither a score nor a failure check yet.
    const Case cases[] = {
        {"nothing on the line", 0, {0, 20, 0}, Vector3::Forward(), GunState::Idle, false, 0, true, false},
        // Ignored colliders are looked past: into the ground is a miss, and the bottle behind
        // the player's own body is still decided on.
        {"the ground first", 0, {0, 2, 20}, Vector3::Down(), GunState::Idle, false, 0, true, true},
        {"the player first", 0, {5, 3, -10}, Vector3::Forward(), GunState::Shoot, true, 0, false, false},
        {"scenery", 0, {-6.25f, 3, 20}, Vector3::Forward(), GunState::Idle, false, 0, true, true},
        {"a hit zone in a normal level", 0, {5, 3, 10}, Vector3::Forward(), GunState::Shoot, true, 0, false, false},
        // A bonus hit ends the shot at once: the gun is lowered for the next one.
        {"a hit zone in a bonus level", 5, {-4, 6, 20}, Vector3::Forward(), GunState::Idle, false, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.level);
        Fire(c.from, c.along);
        Step();
        ASSERT_TRUE(bullet);
        EXPECT_EQ(Gun()->stateOfGun, c.gunAfter);
        EXPECT_EQ(bullet->FinalShotHit, c.finishing);
        EXPECT_EQ(bullet->ColDetected, c.finishing);
        EXPECT_EQ(Manager()->totalScore, c.scoredAtOnce);
        EXPECT_EQ(bullet->IsInvoking("LevelFailedInvoke"), c.resultCheck);
        // A little over five seconds, so that a bullet due to end at five is really gone. The rows
        // with endsSoon false demand that the bullet still exists at this point.
        StepSeconds(5.1f);
        EXPECT_EQ(!bullet, c.endsSoon);
    }
}

TEST_F(Shot, AMissOrASceneryHitScoresNothingAndChecksForFailureASecondLater) {
    struct Case {
        const char* what;
        Vector3 from;
        bool effect;
    };
    const Case cases[] = {
        {"miss", {0, 20, 0}, false},
        {"scenery", {-6.25f, 3, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0);
        // With no bullets left and a score of 0, the delayed check has to fail the level. It is
        // set after Start so that loading the level cannot replace it.
        UIManager::_bulletcount = 0;
        Fire(c.from, Vector3::Forward());
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
        GameObject* effect = app->FindActive("HitEffect(Clone)");
        ASSERT_EQ(effect != nullptr, c.effect);
        if (effect) {
            // The shot starts at z 20 and meets the wall 13.75 units on, so the effect must stand
            // at the point of impact.
            EXPECT_NEAR(effect->transform.Position().z, 33.75f, 1e-3f);
            auto* dust = effect->GetComponent<ParticleSystem>();
            EXPECT_EQ(dust->kind, ParticleKind::Dust);
            EXPECT_TRUE(dust->IsPlaying());
        }
        // The two waits bracket the one-second delay: nothing at 0.9 s, the failure at 1.1 s.
        StepSeconds(0.9f);
        EXPECT_EQ(Manager()->totalScore, 0);
        EXPECT_FALSE(Logged("failed"));
        StepSeconds(0.2f);
        EXPECT_TRUE(Logged("failed"));
        // Otherwise the first case's "failed" line would still be there when the second case
        // checks that none has appeared.
        logs.clear();
    }
}

TEST_F(Shot, AMissWithTheLastBulletAtTheTargetStillWinsTheLevel) {
    Start(0);
    UIManager::_bulletcount = 0;
    // The same spent magazine as in the failing miss, but with a score of 20 the level is won
    // instead.
    UIManager::instanceRef->tempscore = 20;
    Fire({0, 20, 0}, Vector3::Forward());
    Step();
    EXPECT_TRUE(Logged("Win target nothitanything"));
    // Checked at 0.5 s and again at 0.7 s, either side of the 0.6 s delay.
    StepSeconds(0.5f);
    EXPECT_EQ(app->ActiveScene().name, "TestTheme");
    StepSeconds(0.2f);
    EXPECT_EQ(app->ActiveScene().name, "UIScene") << "the completed-level page follows 0.6 s after the miss";
}

TEST_F(Shot, TheGiantOnTheLineLearnsItWasHit) {
    Start(0);
    GameObject* giant = GameObject::Create("GiantBody");
    giant->SetTag("Giant");
    // Straight ahead of the shot fired below, 20 units along +Z at the same x and y.
    giant->transform.SetPosition({20, 1, 30});
    giant->AddComponent<BoxCollider>();
    auto* ctl = giant->AddComponent<GiantController>();
    Fire({20, 1, 10}, Vector3::Forward());
    Step();
    EXPECT_TRUE(ctl->ishittedbybullet);
    EXPECT_TRUE(Logged("FirstHit Collider not bullethitter")) << "the giant's body is no hit zone";
    EXPECT_EQ(Gun()->stateOfGun, GunState::Idle);
}

// The posts stand at z 10, 13, 16 and 19. At 20 units a second the bullet could cover 30 units in
// the 1.5 s stepped, so Post3 is missed because the list is full and not because it is out of
// reach.
TEST_F(Shot, RegistersEachTargetOnceAndAtMostHitCountMax) {
    Start(0);
    for (int i = 0; i < 4; ++i) {
        GameObject* t = GameObject::Create("Post" + std::to_string(i));
        t->transform.SetPosition({-30, 10, 10.0f + 3.0f * static_cast<float>(i)});
        t->AddComponent<BoxCollider>();
        t->AddComponent<TargetsBehaviour>();
    }
    AS_Bullet* b = Fire({-30, 10, 0}, Vector3::Forward());
    // Slow, so that several consecutive sweeps cross the same post.
    b->initialVelocity = Vector3::Forward() * 20.0f;
    // Keeps the first post from ending the bullet, so that only the full list can.
    b->DestroyWhenHit = false;
    b->HitCountMax = 3;
    StepSeconds(1.5f);
    ASSERT_TRUE(bullet);
    ASSERT_EQ(bullet->hittedList.size(), 3u);
    EXPECT_EQ(bullet->hittedList[0]->gameObject().Name(), "Post0");
    EXPECT_EQ(bullet->hittedList[2]->gameObject().Name(), "Post2");
    // One line although several sweeps cross the post, which shows that a target already in the
    // list is not registered again.
    EXPECT_EQ(CountLogged("not hitPost0"), 1);
    EXPECT_EQ(CountLogged("not hitPost3"), 0);
    // The flag is set while the object still exists, as the assertion on the reference above
    // requires.
    EXPECT_TRUE(bullet->destroyed) << "a full list ends the bullet";
}

TEST_F(Shot, MotionBlurAndTrailOnlyOnTheShotThatReachesTheThirdStar) {
    struct Case {
        const char* what;
        const char* target;
        int scoreBefore;
        bool thirdStar;
    };
    // A head is worth 30 and a bottle 10. Starting from 0 the bottle leaves the score at 10, too
    // little for the star; starting from 20 it makes 30, the same as the head alone.
    const Case cases[] = {
        {"a head worth the third star", kHead, 0, true},
        {"a bottle short of it", kBottle, 0, false},
        {"a bottle that completes it", kBottle, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0);
        UIManager::instanceRef->islasthittemp = false;
        Manager()->tempscore = c.scoreBefore;
        FireAt(c.target, 20);
        Step();
        ASSERT_TRUE(bullet->FinalShotHit);
        EXPECT_EQ(bullet->islasthit, c.thirdStar);
        EXPECT_EQ(UIManager::instanceRef->islasthittemp, c.thirdStar);
        ASSERT_TRUE(bullet->FinalCamera);
        // The close-up camera comes on for each finishing shot; only its blur and the trail depend
        // on the star.
        EXPECT_TRUE(bullet->FinalCamera->ActiveSelf());
        EXPECT_EQ(bullet->FinalCamera->GetComponent<MotionBlur>()->Enabled(), c.thirdStar);
        EXPECT_EQ(bullet->TralObject->ActiveSelf(), c.thirdStar);
        EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 1);
    }
}

TEST_F(Shot, ThirdStarShotCrawlsOnItsScheduleScoresOnContactAndHandsOverTheCamera) {
    Start(1);
    FireAt(kHead, 30);
    Step();
    ASSERT_TRUE(bullet->islasthit);
    // The crawl slows the bullet itself and leaves the time scale alone, so the sample times below
    // are plain game time.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Get<BoxCollider>(kBody)->Enabled()) << "the crawl must reach the head, not the body";
    EXPECT_TRUE(Logged("HBBody"));
    EXPECT_TRUE(Get<Enemy>("AnimalDummy")->TheBulletGoingToHitAnim);

    struct Sample {
        float after;  // seconds since the previous sample
        float speed;
    };
    // The waits add up: the samples fall 0.5, 1.5, 2.8 and 5.1 s after the launch frame. Each lies
    // inside one phase of the crawl, so the speed is steady when it is read.
    const Sample schedule[] = {{0.5f, 2}, {1.0f, 10}, {1.3f, 0.5f}, {2.3f, 15}};
    for (const Sample& s : schedule) {
        StepSeconds(s.after);
        EXPECT_NEAR(Speed(), s.speed, 1e-3f);
        EXPECT_EQ(Gun()->stateOfGun, GunState::Shoot);
        EXPECT_EQ(Manager()->totalScore, 0) << "nothing scores before contact";
    }
    for (const char* line : {"Executing", "Executing2", "Executing3", "Executing4"}) EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(bullet->TralObject->GetComponent<TrailRenderer>()->Enabled());
    EXPECT_FLOAT_EQ(AP_BulletFollowPreset::SlowEffectValue, 1.0f) << "the follow camera falls behind near the target";

    ASSERT_TRUE(StepUntilScored(1.5f));
    EXPECT_EQ(Manager()->totalScore, 30);
    EXPECT_TRUE(Logged("HeadShot"));
    EXPECT_EQ(Get<gStatus>("AnimalDummy")->hp, 90);
    EXPECT_EQ(Gun()->stateOfGun, GunState::Idle);
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MakeSlowCanStop"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CanMoveThis"), 1);
    EXPECT_EQ(MoveFinalCam::LookingObject.Get(), Find(kHead));
    EXPECT_NEAR(Speed(), 15.0f, 1e-3f) << "with a preset the bullet moves on past the target";
    EXPECT_TRUE(bullet->IsInvoking("LevelFailedInvoke"));
    // The cameras are looked at one frame after contact, when their destruction has gone through.
    Step();
    EXPECT_FALSE(bullet->FinalCamera) << "the close-up cameras go at contact";
    EXPECT_FALSE(bullet->FinalCamera1);
}

TEST_F(Shot, OtherFinishingShotRushesInBreaksItsTargetAndChecksTheResultASecondAfterContact) {
    Start(0);
    UIManager::_bulletcount = 0;
    // Taken before the shot, since the camera's aim is compared with it later.
    Vector3 bottle = Find(kBottle)->transform.Position();
    FireAt(kBottle, 20);
    Step();
    ASSERT_FALSE(bullet->islasthit);
    // A reference of its own, because the last check needs to see the camera gone after the bullet
    // that held it no longer exists.
    Ref<GameObject> camera(bullet->FinalCamera.Get());
    StepSeconds(0.3f);
    EXPECT_NEAR(Speed(), 30.0f, 1e-3f);
    // It rides the bullet, so the bullet stays in the picture with the target ahead of it.
    EXPECT_TRUE(camera->transform.IsChildOf(bullet->transform()));
    Vector3 cam = camera->transform.Position();
    EXPECT_LT(Vector3::Distance(cam, bullet->transform().Position()), 1.0f);
    // A dot product of 0.95 allows about 18 degrees between the view direction and the target.
    EXPECT_GT(Vector3::Dot(camera->transform.Forward(), (bottle - cam).Normalized()), 0.95f) << "facing the target";

    ASSERT_TRUE(StepUntilScored(1.0f));
    EXPECT_EQ(Manager()->totalScore, 10);
    EXPECT_FALSE(Find(kBottle)->ActiveSelf());
    EXPECT_TRUE(Find("Range/BottleStand/BottlePieces")->ActiveSelf());
    EXPECT_EQ(Gun()->stateOfGun, GunState::Idle);
    EXPECT_NEAR(Speed(), 0.0f, 1e-3f) << "without a preset the bullet stops at the target";
    // Together with the next wait this makes 0.9 s since contact, and the last one makes 1.1 s, so
    // the result check is timed from contact and not from firing.
    StepSeconds(0.5f);
    EXPECT_NEAR(Speed(), 50.0f, 1e-3f) << "the schedule runs on at 50";
    StepSeconds(0.4f);
    EXPECT_FALSE(Logged("failed"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Logged("failed"));
    // The bullet may already have ended by itself, so it is destroyed only if it is still there.
    if (bullet) Component::Destroy(&bullet->gameObject());
    Step();
    EXPECT_FALSE(camera) << "the close-up goes with its bullet";
}

TEST_F(Shot, AFinishingShotThatGrazesItsTargetAtLaunchStillReachesAndScoresIt) {
    Start(0);
    Vector3 bottle = Find(kBottle)->transform.Position();
    // The launch ray meets the bottle's box a hair inside its right edge.
    Fire(bottle + Vector3{0.1249f, 0.0f, -20.0f}, Vector3::Forward());
    Step();
    ASSERT_TRUE(bullet->FinalShotHit);
    Vector3 toCentre = (bottle - bullet->transform().Position()).Normalized();
    // The limit is tight enough to notice a missing turn: 0.1249 off centre over 20 units gives a
    // dot product of about 0.99998, below 0.99999. The bullet therefore has to be re-aimed at
    // launch.
    EXPECT_GT(Vector3::Dot(bullet->transform().Forward(), toCentre), 0.99999f) << "the crawl heads for the middle";
    ASSERT_TRUE(StepUntilScored(3.0f));
    EXPECT_EQ(Manager()->totalScore, 10);
}

TEST_F(Shot, ACrawlIntoSceneryTaggedSceneFailsTheLevel) {
    Start(0);
    FireAt(kBottle, 20);
    Step();
    ASSERT_TRUE(bullet->FinalShotHit);
    // The target is gone before the bullet arrives; the wall behind it is next on the line.
    Find(kBottle)->SetActive(false);
    // Stops on the frame the scene changes, or gives up after 100 frames.
    for (int i = 0; i < 100 && app->ActiveScene().name != "LevelFail"; ++i) Step();
    EXPECT_EQ(app->ActiveScene().name, "LevelFail");
}

TEST_F(Shot, ABodyHitThatCannotFinishOnlyAlertsTheAnimalAndStillChecksTheResult) {
    Start(0);
    UIManager::_bulletcount = 0;
    Fire({10.6f, 1, 10}, Vector3::Forward());
    Step();
    EXPECT_FALSE(bullet->FinalShotHit);
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
    Step(2);
    auto* animal = Get<Enemy>("AnimalDummy");
    EXPECT_TRUE(animal->HittedAnimal);
    EXPECT_FLOAT_EQ(animal->TimeForAlertingTheAnimal, 0.6f);
    EXPECT_FLOAT_EQ(animal->RunSpeed, 4.0f);
    // The body hit alerts the animal and makes it run, but costs no health and scores nothing.
    EXPECT_EQ(Get<gStatus>("AnimalDummy")->hp, 100);
    EXPECT_EQ(Gun()->stateOfGun, GunState::Idle) << "the bullet passing a body returns the gun";
    // The two frames stepped above already count towards the one-second delay, so this wait has to
    // stay clearly short of it.
    StepSeconds(0.9f);
    EXPECT_EQ(Manager()->totalScore, 0);
    EXPECT_FALSE(Logged("failed"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Logged("failed")) << "a last bullet spent on a body still decides the level";
}

TEST_F(Shot, InABonusLevelTheHitScoresAtFiringAndTheBulletNeverCrawls) {
    Start(5);
    FireAt("Range/BonusHolder/BonusBottle", 10);
    Step();
    EXPECT_EQ(Manager()->totalScore, 10);
    EXPECT_TRUE(Get<BonuslevelGameobject>("Range/BonusHolder")->isstopped);
    EXPECT_TRUE(Logged("BonusLevel True"));
    EXPECT_FALSE(Find("Range/BonusHolder/BonusBottle")->ActiveSelf());
    EXPECT_FALSE(bullet->FinalShotHit);
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MakeSlowCanStop"), 1) << "the preset's hand-over";
    // The bullet keeps its full launch speed, unlike a finishing shot, which is slowed on its way
    // to the target.
    EXPECT_NEAR(Speed(), 1500.0f, 1e-2f);
    StepSeconds(1.0f);
    EXPECT_EQ(Manager()->totalScore, 10) << "scored once";
}

TEST_F(Shot, BulletModelShowsAFifthOfASecondAfterLaunch) {
    Start(0);
    Fire({0, 20, 0}, Vector3::Forward());
    auto* model = bullet->Bult->GetComponent<MeshRenderer>();
    // Hidden at 0.16 s and shown at 0.22 s, either side of the 0.2 s.
    StepSeconds(0.16f);
    EXPECT_FALSE(model->Enabled());
    StepSeconds(0.06f);
    EXPECT_TRUE(model->Enabled());
}

class Zones : public Shot {
protected:
    // Calls the zone as the bullet does at contact, with a bullet flying along +X.
    void HitZone(const char* path) {
        GameObject* zoneObject = Find(path);
        AS_Bullet* b = Fire({0, 50, 0}, Vector3::Right());
        RaycastHit hit;
        // Only the collider and the point are filled in. The object at the path needs both a
        // collider and an AS_BulletHiter. No frame is stepped here, so the bullet makes no launch
        // decision of its own and the changes come from OnHit alone.
        hit.collider = zoneObject->GetComponent<Collider>();
        hit.point = zoneObject->transform.Position();
        zoneObject->GetComponent<AS_BulletHiter>()->OnHit(hit, b);
    }
};

TEST_F(Zones, DamageAndScoreBeforeAndAfterTheFirstHeadShot) {
    struct Case {
        const char* zone;
        int damageKey;  // "Gun1DamageWithNoOFUpgis0" before the hit
        int damage;
        int score;
    };
    // The key matters only to the body, whose damage is 0 with the key at 0 and 1 with it at 1.
    // Lungs and head take 10 either way, and the scores do not depend on it.
    const Case cases[] = {
        {kBody, 0, 0, 10}, {kLungs, 0, 10, 20}, {kHead, 0, 10, 30},
        {kBody, 1, 1, 10}, {kLungs, 1, 10, 20}, {kHead, 1, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " with the key at " + std::to_string(c.damageKey));
        Start(0);
        PlayerPrefs::SetInt("Gun1DamageWithNoOFUpgis0", c.damageKey);
        // Starts at 1 so that a lung hit shows as 2, while the other zones must leave it alone.
        PlayerPrefs::SetInt("ForTheFinalLungShot", 1);
        PlayerPrefs::SetInt("CanMoveRight", 0);
        auto* health = Get<gStatus>("AnimalDummy");
        HitZone(c.zone);
        EXPECT_EQ(health->hp, 100 - c.damage);
        EXPECT_LT(Vector3::Distance(health->velositydamage, {5000, 0, 0}), 0.01f)
            << "bullet forward times its hit force";
        EXPECT_EQ(Manager()->totalScore, c.score);
        bool head = c.zone == std::string(kHead);
        // A head shot sets the key to 1, which is what makes later body hits cost health.
        EXPECT_EQ(PlayerPrefs::GetInt("Gun1DamageWithNoOFUpgis0"), head ? 1 : c.damageKey);
        EXPECT_EQ(PlayerPrefs::GetInt("CanMoveRight"), head ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("ForTheFinalLungShot"), c.zone == std::string(kLungs) ? 2 : 1);
    }
}

TEST_F(Zones, AZoneWithoutHealthOnlyScores) {
    Start(0);
    GameObject* root = Find("AnimalDummy");
    Component::Destroy(root->GetComponent<gStatus>());
    // Lets the removal of the health component take effect before the zone is hit.
    Step();
    HitZone(kHead);
    EXPECT_FALSE(Logged("HeadShot"));
    EXPECT_EQ(PlayerPrefs::GetInt("Gun1DamageWithNoOFUpgis0"), 0);
    EXPECT_EQ(Manager()->totalScore, 30);
}

TEST_F(Zones, HealthReachingExactlyZeroSwitchesTheBoxCollidersOff) {
    Start(0);
    // Exactly the damage of one head shot, so health lands on 0 and not below it.
    Get<gStatus>("AnimalDummy")->hp = 10;
    HitZone(kHead);
    EXPECT_EQ(Get<gStatus>("AnimalDummy")->hp, 0);
    EXPECT_TRUE(gStatus::ForTheIntroLevelAnimDead);
    EXPECT_FALSE(Get<BoxCollider>(kBody)->Enabled());
    EXPECT_FALSE(Get<BoxCollider>(kLungs)->Enabled());
    // Without a stop at zero this second hit would take health to -10.
    HitZone(kHead);
    EXPECT_EQ(Get<gStatus>("AnimalDummy")->hp, 0) << "a downed animal takes no more damage";
}

}  // namespace
