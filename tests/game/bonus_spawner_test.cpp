// The bonus level's spawner and the holders it sends: the spawn rhythm, the guards on its
// settings, and a holder's travel, freeze, stop and end.

#include <string>
#include <vector>

#include "game/targets/bonus_level.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "game_fixture.h"
#include "platform/tween/tween.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Spawner : public GameTest {
protected:
    // A spawner sending copies of the named templates under "Travellers".
    BonusLevel& MakeSpawner(const std::vector<std::string>& templates, int delay, bool withParent = true) {
        parent = GameObject::Create("Travellers");
        GameObject* go = GameObject::Create("Spawner");
        BonusLevel* s = go->AddComponent<BonusLevel>();
        for (const std::string& name : templates) s->targets.emplace_back(GameObject::Create(name));
        s->maxdelaytime = delay;
        if (withParent) s->parent.Reset(parent);
        return *s;
    }
    // Copies of the template under the parent so far.
    int Copies(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < parent->transform.ChildCount(); ++i)
            if (parent->transform.GetChild(i)->gameObject().Name().rfind(name + "(", 0) == 0) ++n;
        return n;
    }
    GameObject* parent = nullptr;
};

TEST_F(Spawner, SendsARandomTargetEachDelayTheThirdFourSecondsLaterAndOneMoreAfterEachBuildUp) {
    MakeSpawner({"Low", "High", "Extra"}, 3);
    // Regular spawns at 3, 6, 9, 12 s; the third template at 7, 10, 13 s; the build-up of 8 s
    // ends at 8 s, so the spawn at 9 s brings one more at 11 s.
    struct Checkpoint {
        float at;
        int either;
        int extra;
    };
    const Checkpoint checkpoints[] = {{2.9f, 0, 0}, {3.1f, 1, 0}, {6.9f, 2, 0}, {7.1f, 2, 1},
                                      {10.9f, 3, 2}, {11.1f, 4, 2}, {12.1f, 5, 2}, {13.1f, 5, 3}};
    float now = 0.0f;
    for (const Checkpoint& c : checkpoints) {
        StepSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(Copies("Low") + Copies("High"), c.either) << "at " << c.at << " s";
        EXPECT_EQ(Copies("Extra"), c.extra) << "at " << c.at << " s";
    }
    EXPECT_GT(Copies("Low"), 0);
    EXPECT_GT(Copies("High"), 0) << "both of the first two templates are drawn";
    EXPECT_TRUE(Find("Travellers/Low(1)") || Find("Travellers/High(1)")) << "each copy is numbered";
}

TEST_F(Spawner, WithTwoTemplatesNeverSendsTheExtraTarget) {
    MakeSpawner({"Low", "High"}, 3);
    StepSeconds(20.5f);
    // Regular spawns at 3 ... 18 s and the build-up ones at 11 and 20 s (a frame or so later
    // each: a wait ends on the frame that reaches it).
    EXPECT_EQ(Copies("Low") + Copies("High"), 8);
    EXPECT_EQ(parent->transform.ChildCount(), 8);
}

TEST_F(Spawner, WithNoDelaySpawnsEveryFrame) {
    MakeSpawner({"Low", "High"}, 0);
    Step(10);
    EXPECT_EQ(Copies("Low") + Copies("High"), 10);
}

TEST_F(Spawner, WithoutTwoTemplatesOrAParentSaysSoOnceAndSpawnsNothing) {
    struct Case {
        std::vector<std::string> templates;
        bool withParent;
        std::string error;
    };
    const Case cases[] = {
        {{"Low"}, true, "BonusLevel on 'Spawner' needs two target templates to spawn from; it spawns nothing"},
        {{"Low", "High"}, false, "BonusLevel on 'Spawner' has no parent to spawn under; it spawns nothing"},
    };
    for (const Case& c : cases) {
        errors.clear();
        BonusLevel& s = MakeSpawner(c.templates, 1, c.withParent);
        StepSeconds(12.0f);
        EXPECT_EQ(parent->transform.ChildCount(), 0);
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        Component::Destroy(&s.gameObject());
        Component::Destroy(parent);
        Step();
    }
    errors.clear();
}

class Holder : public GameTest {
protected:
    // A holder that travels 10 units along x in two seconds while turning.
    BonuslevelGameobject& MakeHolder() {
        GameObject* go = GameObject::Create("Holder");
        GameObject::Create("Target")->transform.SetParent(&go->transform, false);
        auto* path = go->AddComponent<PathTween>();
        path->path = {{0, 0, 0}, {10, 0, 0}};
        path->curve = PathCurve::Linear;
        path->playOnStart = false;
        path->settings.time = 2.0f;
        path->settings.easeType = EaseType::Linear;
        path->settings.onComplete = "OnCompleteDestroy";
        auto* turn = go->AddComponent<TweenAnimation>();
        turn->kind = TweenAnimationKind::RotateBy;
        turn->value = {0, 90, 0};
        turn->playOnStart = false;
        turn->settings.time = 10.0f;
        turn->settings.easeType = EaseType::Linear;
        return *go->AddComponent<BonuslevelGameobject>();
    }
    static float X(const BonuslevelGameobject& h) { return h.transform().Position().x; }
    static float Yaw(const BonuslevelGameobject& h) { return h.transform().EulerAngles().y; }
};

TEST_F(Holder, TravelsFreezesWhileTheDecisiveBulletFliesAndStaysStoppedOnceHit) {
    BonuslevelGameobject& h = MakeHolder();
    StepSeconds(0.5f);
    const float x = X(h), yaw = Yaw(h);
    EXPECT_NEAR(x, 2.5f, 0.15f);
    EXPECT_GT(yaw, 0.0f) << "the second tween plays with the path";

    PlayerPrefs::SetInt("FinalBulletShot", 1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(X(h), x) << "frozen while the bullet flies";
    EXPECT_FLOAT_EQ(Yaw(h), yaw);

    PlayerPrefs::SetInt("FinalBulletShot", 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(X(h), 5.0f, 0.2f) << "resumes from where it froze";

    h.isstopped = true;
    Step();
    const float stoppedAt = X(h);
    PlayerPrefs::SetInt("FinalBulletShot", 1);
    StepSeconds(0.3f);
    PlayerPrefs::SetInt("FinalBulletShot", 0);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(X(h), stoppedAt) << "a hit holder does not resume when the bullet is done";
    EXPECT_NE(Find("Holder"), nullptr) << "and never completes its path";
}

TEST_F(Holder, IsDestroyedWithItsTargetWhenItsPathCompletes) {
    MakeHolder();
    StepSeconds(1.9f);
    ASSERT_NE(Find("Holder/Target"), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(Find("Holder"), nullptr);
    EXPECT_EQ(Find("Holder/Target"), nullptr);
}

}  // namespace
