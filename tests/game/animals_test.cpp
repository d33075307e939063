/*
 * Drives the animals of level 9 through their life: wandering in timed periods, being alerted by
 * shots, running for a point, taking damage and handing over to a ragdoll. Enemy moves the animal
 * and reads flags that the tests set in place of a bullet, while gStatus keeps the health and the
 * static down flag. Timing is checked against the level clock, which the fixture advances frame by
 * frame. Static flags and PlayerPrefs keys carry state between objects, so table tests build a
 * fresh app for each case. StartAnimals has to run before the helpers, which look up objects in
 * the loaded level.
 */
#include <cmath>

#include "game/shooting/as_action_camera.h"
#include "game/shooting/gun.h"
#include "game/shooting/hit_zones.h"
#include "game/targets/anim_stop.h"
#include "game/targets/enemy.h"
#include "game/targets/g_status.h"
#include "game/targets/ragdoll_replace.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr const char* kAnimalLevel = "Levels/Level9/";
// The alert comes through three chained delayed calls, each due on a frame boundary.
constexpr float kChainSlack = 0.12f;

class Animals : public GameTest {
protected:
    // The flag is static and outlives the engine of one test, so it is cleared here for the next.
    void TearDown() override {
        gStatus::ForTheIntroLevelAnimDead = false;
        GameTest::TearDown();
    }

    // Level 9 holds the animals. The rig takes the name the animals look for.
    void StartAnimals() {
        StartLevel(9);
        if (GameObject* rig = Find("KitControlls/PlayerRig")) rig->SetName("Player");
    }
    std::string Path(const std::string& name) const { return kAnimalLevel + name; }
    Enemy& Animal(const std::string& name = "Wanderer") const { return *Get<Enemy>(Path(name)); }
    gStatus& Status(const std::string& name = "Wanderer") const { return *Get<gStatus>(Path(name)); }
    NavMeshAgent& Agent(const std::string& name = "Wanderer") const { return *Get<NavMeshAgent>(Path(name)); }
    Vector3 Position(const std::string& name = "Wanderer") const { return Find(Path(name))->transform.Position(); }
    Vector3 RunPoint() const { return Find(Path("RunPoint"))->transform.Position(); }
    float Now() const { return Time::TimeSinceLevelLoad(); }
    // The half frame absorbs rounding in the summed clock. For 2.5 s and 0.02 s frames, a clock at
    // 2.4999 counts as arrived and does not run on to 2.52. A time already passed takes no step.
    void StepUntil(float levelTime) {
        while (Now() < levelTime - kFrame / 2) Step();
    }
    // A shot of the player's gun, as the gun counts it.
    void FireShot() {
        // Needs the rig under its new name, so StartAnimals has to come first. A failed ASSERT
        // here leaves just this helper, not the calling test.
        GameObject* player = GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        Gun* gun = player->GetComponentInChildren<Gun>();
        ASSERT_NE(gun, nullptr);
        // Raising the counter is the whole shot: no bullet flies, so the animal can hear it but is
        // not hit.
        ++gun->NoofBulletsHit;
    }
    // What a bullet that does not finish the animal does to it.
    static void NonDecisiveHit(Enemy& e) {
        e.HittedAnimal = true;
        e.TimeForAlertingTheAnimal = 0.6f;
        // Takes the run speed from 6 to 4. It is a division of the current value, so a second call
        // on the same animal slows it further.
        e.RunSpeed /= 1.5f;
    }
    std::vector<BoxCollider*> Colliders() const {
        return Find(Path("Wanderer"))->GetComponentsInChildren<BoxCollider>(true);
    }
    // Runs until the animal is alerted; returns the level time it happened, or -1.
    float WaitForAlert(Enemy& e, float limit) {
        // The limit is a level time, not a duration. A step comes before each check, so an animal
        // alerted beforehand is reported one frame later.
        while (Now() < limit) {
            Step();
            if (e.AnimalAlerted) return Now();
        }
        return -1.0f;
    }
};

// ---------------------------------------------------------------- wandering

TEST_F(Animals, WaitsThenWalksAndPausesInPeriodsDrawnFromItsBaseLength) {
    StartAnimals();
    Enemy& e = Animal();
    const Vector3 start = Position();
    // One 0.02 s frame short of the two seconds of waiting.
    StepUntil(1.98f);
    EXPECT_EQ(Position(), start) << "waits TimeToMoveTheAnimal seconds";

    struct Period {
        float begin;
        int length;
    };
    std::vector<Period> walks, pauses;
    bool walking = true, scheduled = false;
    Vector3 last = Position();
    // The longest draws put the third pause at 2 + 7 + 4 + 7 + 4 + 7 = 31 s, so 40 s is enough and
    // still ends the loop if the animal gets stuck.
    while (Now() < 40.0f && pauses.size() < 3) {
        // A period changes in the delayed calls, after the frame's movement.
        const bool walkingThisFrame = e.CanMove;
        Step();
        Vector3 p = Position();
        float moved = Vector3::Distance(p, last);
        last = p;
        // The flag turns false once the end of the current walk is scheduled, and the random
        // number then holds that walk's length. The local flag records it once per walk and is
        // rearmed when a pause ends.
        if (!scheduled && !e.TempBoolForMakingInvokeFalse) {
            walks.push_back({Now(), e.RandomNumberForMovingTheAnimal});
            scheduled = true;
        }
        // The same field is drawn again for the pause, so it has to be read on the very frame the
        // walk ends.
        if (walking && !e.CanMove) pauses.push_back({Now(), e.RandomNumberForMovingTheAnimal});
        if (!walking && e.CanMove) scheduled = false;
        walking = e.CanMove;
        // CanMove does not tell waiting from walking, so the movement checks leave out the wait
        // and the frame at 2 s itself.
        if (Now() < 2.0f + kFrame / 2) continue;  // still waiting
        if (walkingThisFrame) {
            EXPECT_GT(moved, 0.0f) << "at " << Now();
            // Wandering goes at up to 2 units per second, which is 0.04 units in a 0.02 s frame.
            EXPECT_LE(moved, 2.0f * kFrame + 1e-3f) << "at " << Now();
        } else {
            EXPECT_EQ(moved, 0.0f) << "still while pausing, at " << Now();
        }
    }
    ASSERT_EQ(pauses.size(), 3u);
    ASSERT_GE(walks.size(), 3u);
    EXPECT_NEAR(walks[0].begin, 2.0f, 2 * kFrame);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(walks[i].length, 3);
        EXPECT_LE(walks[i].length, 7);
        EXPECT_GE(pauses[i].length, 3);
        EXPECT_LE(pauses[i].length, 4);
        EXPECT_NEAR(pauses[i].begin - walks[i].begin, walks[i].length, 2 * kFrame);
        // The loop ends as the third pause begins, so normally there is no fourth walk to measure
        // that pause against.
        if (i + 1 < walks.size()) {
            EXPECT_NEAR(walks[i + 1].begin - pauses[i].begin, pauses[i].length, 2 * kFrame);
        }
    }
}

TEST_F(Animals, DecidingBulletOnItsWayFreezesTheAnimal) {
    StartAnimals();
    StepUntil(2.5f);
    ASSERT_TRUE(Animal().CanMove);
    Animal().TheBulletGoingToHitAnim = true;
    const Vector3 frozen = Position();
    StepUntil(12.0f);
    EXPECT_EQ(Position(), frozen);
    // In the other tests this flag alone sets the animal running; here the bullet on its way has
    // to win over it.
    Animal().AnimalAlerted = true;
    Step(5);
    EXPECT_FALSE(Animal().IsUsingNavMesh) << "no run either";
    EXPECT_EQ(Position(), frozen);
}

// ---------------------------------------------------------------- alert and run

TEST_F(Animals, ShotsAlertTheAnimalOnlyOnceItHasExistedEightSeconds) {
    struct Case {
        const char* what;
        float shotAt;     // < 0: no shot
        float alertedAt;  // < 0: never
    };
    // The alert is a chain: the shot counts from 8 s on, then come delays of 0.5 s and 1 s. A shot
    // at 3 s therefore alerts at 9.5 s and one at 9 s at 10.5 s.
    const Case cases[] = {
        {"shot at 3 s", 3.0f, 8.0f + 0.5f + 1.0f},
        {"shot at 9 s", 9.0f, 9.0f + 0.5f + 1.0f},
        {"no shot", -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        StartAnimals();
        Enemy& e = Animal();
        if (c.shotAt > 0) {
            StepUntil(c.shotAt);
            FireShot();
        }
        // In the 9 s case the clock is already past this, so no step is taken and the flag is read
        // before the animal has had a frame to notice the shot.
        StepUntil(7.9f);
        EXPECT_FALSE(e.TempboolForAlerting) << "no alert before 8 seconds";
        float at = WaitForAlert(e, 16.0f);
        if (c.alertedAt < 0) {
            EXPECT_LT(at, 0.0f);
            EXPECT_FALSE(e.IsUsingNavMesh);
            continue;
        }
        EXPECT_NEAR(at, c.alertedAt, kChainSlack);
        Step();
        EXPECT_TRUE(e.IsUsingNavMesh);
        EXPECT_FLOAT_EQ(Agent().speed, 6.0f);
        EXPECT_LT(Vector3::Distance(Agent().destination(), RunPoint()), 1e-4f);

        // Running ends wandering for good: it heads for its point through the agent.
        float before = Vector3::Distance(Position(), RunPoint());
        const Vector3 wanderTarget = e.targetPosition;
        StepSeconds(1.0f);
        // The distance closed in one second at speed 6, with room for the agent getting up to
        // speed. The unchanged wander target shows that the old movement no longer draws
        // destinations.
        EXPECT_NEAR(before - Vector3::Distance(Position(), RunPoint()), 6.0f, 0.3f);
        EXPECT_EQ(e.targetPosition, wanderTarget);
    }
}

TEST_F(Animals, NonDecisiveHitAlertsSoonerRunsSlowerAndDrawsNoNewDestination) {
    StartAnimals();
    Enemy& e = Animal();
    StepUntil(2.5f);
    FireShot();
    NonDecisiveHit(e);
    // Due for a new destination on the next walking frame, were it not for the hit.
    e.timethink = 0;
    const Vector3 destination = e.targetPosition;
    float before = Vector3::Distance(Position(), destination);
    // Well past the frames after which a new destination would have been drawn.
    StepUntil(8.0f);
    EXPECT_EQ(e.targetPosition, destination);
    EXPECT_LT(Vector3::Distance(Position(), destination), before) << "keeps walking to its last destination";

    float at = WaitForAlert(e, 12.0f);
    // The hit shortens the last delay from 1 s to 0.6 s, giving 9.1 s where an unhurt animal is
    // alerted at 9.5 s. The wait for 8 s still holds.
    EXPECT_NEAR(at, 8.0f + 0.5f + 0.6f, kChainSlack);
    Step();
    EXPECT_FLOAT_EQ(Agent().speed, 4.0f);
}

TEST_F(Animals, ABulletThatCannotFinishItAlertsItAndItRunsSlower) {
    StartAnimals();
    Step(10);
    FireShot();
    const Vector3 body = Find(Path("Wanderer/Body"))->transform.Position();
    // Beside the lungs, which would finish it.
    GameObject::Instantiate(*Find("@Bullet"), body + Vector3{0.5f, 0, -8}, Quaternion::LookRotation(Vector3::Forward()));
    StepSeconds(1.0f);
    Enemy& e = Animal();
    ASSERT_TRUE(e.HittedAnimal);
    // This flag would freeze the animal, as for a deciding bullet, and it could not run. The
    // health below also stays full: this hit costs speed, not health.
    EXPECT_FALSE(e.TheBulletGoingToHitAnim);
    EXPECT_EQ(Status().hp, 100);

    float at = WaitForAlert(e, 12.0f);
    EXPECT_NEAR(at, 8.0f + 0.5f + 0.6f, kChainSlack);
    Step();
    EXPECT_TRUE(e.IsUsingNavMesh);
    EXPECT_FLOAT_EQ(Agent().speed, 4.0f);
}

TEST_F(Animals, DecidedLevelStopsTheAgentUnlessTheBulletHitThisAnimal) {
    struct Case {
        int levelFail;
        bool bulletHitIt;
        bool runs;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "CanlevelFail " << c.levelFail << ", hit " << c.bulletHitIt);
        FreshApp();
        StartAnimals();
        Enemy& e = Animal();
        e.AnimalAlerted = true;
        Step(10);
        // Without a path the animal would stand still anyway, and the cases that expect a stop
        // would prove nothing.
        ASSERT_TRUE(Agent().hasPath());
        PlayerPrefs::SetInt("CanlevelFail", c.levelFail);
        e.TheBulletHitTheAnimal = c.bulletHitIt;
        // Gives the animal one frame to read the two flags before its position is taken as the
        // start.
        Step();
        const Vector3 p = Position();
        StepSeconds(0.5f);
        EXPECT_EQ(Agent().Enabled(), c.runs);
        // At speed 6 a running animal covers about 3 units in half a second, so 1 unit separates
        // running from standing.
        EXPECT_EQ(Vector3::Distance(Position(), p) > 1.0f, c.runs);
    }
}

TEST_F(Animals, ALevelStartClearsTheDecidedFlagOfTheLevelBefore) {
    enum class Start { Load, PauseRetry, ResultRetry, LevelPicker };
    for (Start how : {Start::Load, Start::PauseRetry, Start::ResultRetry, Start::LevelPicker}) {
        SCOPED_TRACE(static_cast<int>(how));
        FreshApp();
        StartAnimals();
        // The deciding shot of the level before.
        PlayerPrefs::SetInt("CanlevelFail", 1);
        switch (how) {
            case Start::Load: StartAnimals(); break;
            case Start::PauseRetry: UI_Handler::_instance->Btn_PRetry(); break;
            case Start::ResultRetry: UI_Handler::_instance->Btn_RetryClick(); break;
            case Start::LevelPicker: UI_Handler::_instance->OnLevelClick(9); break;
        }
        // The interface's ways of starting a level get a frame to take effect, while StartAnimals
        // has loaded it on return.
        if (how != Start::Load) Step();
        ASSERT_EQ(Animal().TimeSinceStart, Now()) << "a fresh level";
        // The default of -1 tells a key that was written as 0 from one that is missing.
        EXPECT_EQ(PlayerPrefs::GetInt("CanlevelFail", -1), 0);
        Enemy& e = Animal();
        e.AnimalAlerted = true;
        Step();
        const Vector3 p = Position();
        StepSeconds(0.5f);
        EXPECT_TRUE(Agent().Enabled());
        EXPECT_GT(Vector3::Distance(Position(), p), 1.0f) << "the alerted animal runs";
    }
}

TEST_F(Animals, AnAnimalOfAKillOrGetKilledLevelRunsFromTheStart) {
    StartAnimals();
    // Checked with no shot and no alert, so the run comes from the animal's own setup.
    EXPECT_TRUE(Animal("Runner").IsUsingNavMesh);
    EXPECT_FLOAT_EQ(Agent("Runner").speed, 5.0f);
    EXPECT_LT(Vector3::Distance(Agent("Runner").destination(), RunPoint()), 1e-4f);
    float before = Vector3::Distance(Position("Runner"), RunPoint());
    StepSeconds(1.0f);
    EXPECT_NEAR(before - Vector3::Distance(Position("Runner"), RunPoint()), 5.0f, 0.3f);
}

TEST_F(Animals, AnAttackerNearItsPointWalksStraightToItUntilTheLevelIsDecided) {
    struct Case {
        int levelFail;
        float moved;
    };
    const Case cases[] = {{0, 1.5f}, {1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelFail);
        FreshApp();
        StartAnimals();
        Enemy& e = Animal("Attacker");
        // Close to its point the animal moves without the agent, which stays off in both cases.
        // Undecided, it covers 1.5 of the 6 units in a second; once the level is decided it stands
        // still.
        EXPECT_TRUE(e.DistanceIsLess);
        EXPECT_NEAR(e.DistanceBetweenplayerAndAnimal, 6.0f, 0.05f);
        PlayerPrefs::SetInt("CanlevelFail", c.levelFail);
        const Vector3 p = Position("Attacker");
        StepSeconds(1.0f);
        EXPECT_NEAR(Vector3::Distance(Position("Attacker"), p), c.moved, 0.05f);
        EXPECT_FALSE(Agent("Attacker").Enabled());
    }
}

// ---------------------------------------------------------------- health

TEST_F(Animals, DamageDownsTheAnimalAtZeroOrBelowAndSwitchesItsCollidersOff) {
    struct Case {
        int hp, damage, hpAfter;
        bool down;
    };
    // Health is not clamped, so 100 - 250 leaves -150. The case of 99 damage stops one point short
    // of the limit, and the last one shows that the limit is 0 whatever the starting health.
    const Case cases[] = {{100, 100, 0, true}, {100, 99, 1, false}, {100, 250, -150, true}, {5, 5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " - " << c.damage);
        // The down flag is static, so the second case, which expects false, relies on the new
        // level clearing the true left by the first.
        FreshApp();
        StartAnimals();
        gStatus& s = Status();
        s.hp = c.hp;
        s.ApplyDamage(c.damage, {1, 2, 3}, 1);
        EXPECT_EQ(s.hp, c.hpAfter);
        EXPECT_EQ(s.velositydamage, Vector3(1, 2, 3));
        EXPECT_EQ(gStatus::ForTheIntroLevelAnimDead, c.down);
        for (BoxCollider* box : Colliders()) EXPECT_EQ(box->Enabled(), !c.down) << box->gameObject().Name();
        EXPECT_EQ(s.AnimalisDead, c.down);
    }
}

TEST_F(Animals, ADownedAnimalIgnoresFurtherDamage) {
    StartAnimals();
    gStatus& s = Status();
    s.ApplyDamage(100, {1, 0, 0}, 0);
    // If this counted, health would drop to -30 and the stored velocity would change. The velocity
    // of the deciding hit has to stay, since it is what later pushes the ragdoll.
    s.ApplyDamage(30, {0, 5, 0}, 2);
    EXPECT_EQ(s.hp, 0);
    EXPECT_EQ(s.velositydamage, Vector3(1, 0, 0));
    s.ApplyDamage(30, {0, 5, 0});
    s.Dead(1);
    EXPECT_EQ(s.hp, 0);
}

TEST_F(Animals, TenHeadShotsDownAnAnimalOfDefaultHealthWhateverTheDamageStep) {
    for (int step : {0, 1, 7}) {
        SCOPED_TRACE(step);
        FreshApp();
        // The count below is for one case; without this the second case would find 20 entries.
        logs.clear();
        StartAnimals();
        ASSERT_EQ(Status().hp, 100);
        PlayerPrefs::SetInt("Gun1DamageWithNoOFUpgis0", step);
        auto* head = Get<Hit_Head>(Path("Wanderer/Head"));
        RaycastHit hit;
        hit.collider = Get<BoxCollider>(Path("Wanderer/Head"));
        for (int i = 1; i <= 9; ++i) head->OnHit(hit, nullptr);
        // Nine hits take 90 of 100, so each head shot costs 10 whichever step is stored, and the
        // tenth lands exactly on 0.
        EXPECT_EQ(Status().hp, 10);
        EXPECT_TRUE(hit.collider->Enabled());
        head->OnHit(hit, nullptr);
        EXPECT_EQ(Status().hp, 0);
        EXPECT_FALSE(hit.collider->Enabled());
        EXPECT_EQ(CountLogged("HeadShot"), 10);
    }
}

TEST_F(Animals, FirstFrameOfTheHealthClearsTheHitSoundKeyAndTheDownFlag) {
    // Both values start opposite to the expected ones, so the test cannot pass on defaults.
    PlayerPrefs::SetInt("ForSoundBultHitAnim", 1);
    gStatus::ForTheIntroLevelAnimDead = true;
    StartAnimals();
    EXPECT_EQ(PlayerPrefs::GetInt("ForSoundBultHitAnim", -1), 0);
    EXPECT_FALSE(gStatus::ForTheIntroLevelAnimDead);
}

// ---------------------------------------------------------------- ragdoll hand-over

TEST_F(Animals, PoseCopiesOntoTheRagdollByChildName) {
    struct Case {
        const char* what;
        bool cameraOnThisAnimal;
        bool withRagdoll;
        bool handsOver;
    };
    const Case cases[] = {
        {"camera on this animal", true, true, true},
        {"camera on another animal", false, true, false},
        {"no ragdoll replacement set", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        StartAnimals();
        GameObject* animal = Find(Path("Wanderer"));
        GameObject* ragdoll = Find(Path("WandererRagdoll"));
        animal->transform.SetPosition({4, 0, 20});
        animal->transform.SetEulerAngles({0, 90, 0});
        // The ear is a child of the head, so its odd offset shows that the copy goes below the
        // first level of children.
        Find(Path("Wanderer/Head/Ear"))->transform.SetLocalPosition({0, 0.5f, 0.25f});
        const Vector3 tail = Find(Path("WandererRagdoll/Tail"))->transform.LocalPosition();

        auto* cam = app->CreateObject("BulletCamera")->AddComponent<AS_ActionCamera>();
        cam->ObjectLookAtRoot.Reset(c.cameraOnThisAnimal ? animal : Find(Path("Runner")));
        gStatus& s = Status();
        s.actioncam.Reset(cam);
        s.ragdollReplace.Reset(c.withRagdoll ? ragdoll->GetComponent<RagdollReplace>() : nullptr);
        s.velositydamage = {0, 0, 30};

        // The pose is copied in all three cases. The camera and the push are handed over just when
        // the camera looks at this animal and a ragdoll replacement is set.
        s.CopyTransformsRecurse(animal->transform, ragdoll->transform);
        for (const char* node : {"", "/Body", "/Head", "/Head/Ear"}) {
            SCOPED_TRACE(node);
            Transform& from = Find(Path(std::string("Wanderer") + node))->transform;
            Transform& to = Find(Path(std::string("WandererRagdoll") + node))->transform;
            EXPECT_LT(Vector3::Distance(from.Position(), to.Position()), 1e-4f);
            // A quaternion and its negative are the same rotation, hence the absolute value of the
            // dot product.
            EXPECT_GT(std::abs(Quaternion::Dot(from.Rotation(), to.Rotation())), 0.9999f);
        }
        EXPECT_EQ(Find(Path("WandererRagdoll/Tail"))->transform.LocalPosition(), tail) << "no match, untouched";
        EXPECT_EQ(cam->ObjectLookAt.Get() == Find(Path("WandererRagdoll/Head")), c.handsOver);
        Step();
        float pushed = Get<Rigidbody>(Path("WandererRagdoll/Body"))->velocity().z;
        EXPECT_NEAR(pushed, c.handsOver ? 30.0f : 0.0f, 1.0f) << "the last hit pushes each ragdoll body";
    }
}

// ---------------------------------------------------------------- animated props

TEST_F(Animals, FlowerPotCarriersFreezeHideOrHideThreeSecondsLater) {
    StartAnimals();
    AnimStop& level1 = *Get<AnimStop>(Path("Carrier1"));
    AnimStop& level13 = *Get<AnimStop>(Path("Carrier13"));
    AnimStop& level17 = *Get<AnimStop>(Path("Carrier17"));
    ASSERT_EQ(level1.anim.Get(), Get<Animator>(Path("Carrier1")));

    // As the bullet does for a flower pot of levels 1, 13 and 17; it then enables the animators.
    level1.alreadyhitted = true;
    level13.ishitteddestroy = true;
    level17.desertdroneflase = true;
    // Switching the animators on after the flags means the next frame has to act against them;
    // carrier 1 would pass trivially if its animator were already off.
    for (const char* carrier : {"Carrier1", "Carrier13", "Carrier17"}) Get<Animator>(Path(carrier))->SetEnabled(true);
    Step();
    EXPECT_FALSE(Get<Animator>(Path("Carrier1"))->Enabled()) << "level 1: frozen in place";
    EXPECT_TRUE(Shown(Path("Carrier1")));
    EXPECT_FALSE(Shown(Path("Carrier13"))) << "level 13: hidden at once";
    EXPECT_TRUE(Shown(Path("Carrier17")));

    Get<Animator>(Path("Carrier1"))->SetEnabled(true);
    Step();
    EXPECT_FALSE(Get<Animator>(Path("Carrier1"))->Enabled()) << "stays frozen";
    // With the two frames since the flag was set this reaches about 2.89 s, just short of the
    // three seconds; the next 0.2 s carry it to 3.09 s.
    StepSeconds(2.85f);
    EXPECT_TRUE(Shown(Path("Carrier17")));
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(Path("Carrier17"))) << "level 17: hidden 3 seconds after the flag was set";
}

}  // namespace
