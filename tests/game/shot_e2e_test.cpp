// Whole shots, headless, with real scripted touches: finger down, zoom to ready, drag, lift,
// and the bullet that follows, to the score and the result check.

#include <string>

#include "aim_fixture.h"
#include "game/shooting/as_bullet.h"

using namespace engine;
using game_test::AimTest;
using GunState = GunController::GunState;

namespace {

constexpr const char* kBoard = "Range/SingleBoard/Frame/Target";      // 10 points, a target with health
constexpr const char* kChampagne = "Range/ChampagneStand/Champagne";  // 20 points

class PlayedShot : public AimTest {
protected:
    mGameManager* Game() const { return Get<mGameManager>("LevelRuntime"); }
    // The latest bullet; an earlier one may still be flying out its lifetime.
    AS_Bullet* Bullet() const {
        auto all = app->FindObjectsOfType<AS_Bullet>();
        return all.empty() ? nullptr : all.back();
    }
    float BulletSpeed() const {
        AS_Bullet* b = Bullet();
        Rigidbody* body = b ? b->GetComponent<Rigidbody>() : nullptr;
        return body ? body->velocity().Magnitude() : -1.0f;
    }
    // Steps until this much game time has passed (the action camera may slow the game down).
    void StepGameSeconds(float seconds) {
        float until = Time::GameTime() + seconds;
        for (int i = 0; i < 2000 && Time::GameTime() < until - 1e-4f; ++i) Step();
    }
    // Steps until the level's total changes; the game seconds it took, or -1 past the limit.
    float StepUntilScored(int before, float limit = 10.0f) {
        float start = Time::GameTime();
        for (int i = 0; i < 3000 && Time::GameTime() - start < limit; ++i) {
            Step();
            if (Game()->totalScore != before) return Time::GameTime() - start;
        }
        return -1.0f;
    }
    void Fire(const char* target) {
        app::ShotReport r = ShootAt(target);
        ASSERT_TRUE(r.aimed) << r.ToJson();
        ASSERT_TRUE(r.fired) << r.ToJson();
        ASSERT_NE(Bullet(), nullptr);
    }
};

TEST_F(PlayedShot, AFinishingShotCrawlsIntoItsTargetScoresAndChecksTheResultASecondLater) {
    Play(0);
    Fire(kBoard);
    Step();  // the bullet's first frame: the decision
    AS_Bullet* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->FinalShotHit);
    EXPECT_FALSE(bullet->islasthit);
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 1);
    EXPECT_EQ(State(), GunState::Shoot);
    EXPECT_EQ(Aim().Position(), Touch()->controllerstartpos) << "the bullet puts the aim back";
    Step();
    EXPECT_FALSE(View()->Enabled()) << "the close-up takes over from the view camera";

    StepGameSeconds(0.5f);
    EXPECT_NEAR(BulletSpeed(), 30.0f, 0.5f);
    EXPECT_EQ(Game()->totalScore, 0) << "nothing scores before the contact";

    float scoredAfter = StepUntilScored(0);
    ASSERT_GT(scoredAfter, 0.0f) << "the crawl reached the target";
    EXPECT_EQ(Game()->totalScore, 10);
    EXPECT_EQ(mGameManager::localScore, 10);
    EXPECT_EQ(UIManager::_bulletcount, 2);
    EXPECT_EQ(State(), GunState::Idle);
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
    Step(2);
    EXPECT_TRUE(View()->Enabled()) << "the view camera is back once the gun is idle";

    // The result check a second after the contact: bullets are left, so only the count shows.
    Get<Text>("Canvas/GameHud/BulletObject/BulletsText")->text = "?";
    StepGameSeconds(0.9f);
    EXPECT_EQ(TextOf("Canvas/GameHud/BulletObject/BulletsText"), "?");
    StepGameSeconds(0.2f);
    EXPECT_EQ(TextOf("Canvas/GameHud/BulletObject/BulletsText"), "2");
    EXPECT_FALSE(Logged("failed"));
    EXPECT_FALSE(UIManager::instanceRef->isfinishedlevel);
}

TEST_F(PlayedShot, TheShotThatEarnsTheThirdStarCrawlsOnItsOwnScheduleAndWins) {
    Play(0);
    Fire(kChampagne);
    ASSERT_GT(StepUntilScored(0), 0.0f);
    ASSERT_EQ(Game()->totalScore, 20);
    StepGameSeconds(1.5f);
    ASSERT_EQ(State(), GunState::Idle);

    Fire(kBoard);
    Step();
    AS_Bullet* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->islasthit);
    EXPECT_TRUE(UIManager::instanceRef->islasthittemp);
    struct Sample {
        float at;  // game seconds after the decision
        float speed;
    };
    const Sample schedule[] = {{0.5f, 2.0f}, {1.5f, 10.0f}, {3.5f, 0.5f}, {5.3f, 15.0f}};
    float start = Time::GameTime();
    for (const Sample& s : schedule) {
        StepGameSeconds(s.at - (Time::GameTime() - start));
        ASSERT_EQ(Game()->totalScore, 20) << "still crawling at " << s.at;
        EXPECT_NEAR(BulletSpeed(), s.speed, 0.05f) << "at " << s.at;
    }
    ASSERT_GT(StepUntilScored(20), 0.0f);
    EXPECT_EQ(Game()->totalScore, 30);
    EXPECT_EQ(UIManager::instanceRef->_starCount, 3);
    StepGameSeconds(2.0f);
    EXPECT_TRUE(UIManager::instanceRef->iswon || Shown("Canvas/WellDonePage")) << "the third star wins the level";
}

TEST_F(PlayedShot, AMissScoresNothingAndTheFailureCheckFollowsASecondLater) {
    struct Case {
        int bullets;  // before the shot
        bool fails;
    };
    const Case cases[] = {{3, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bullets) + " bullets");
        FreshApp();
        Play(0);
        UIManager::_bulletcount = c.bullets;
        // No drag: the view looks straight down the range, under the targets and over the ground.
        Down();
        Step();
        ASSERT_NE(StepUntilReady(), -1);
        Finger().TouchUp();
        Step(3);  // the lift, the fire request, the bullet's decision
        EXPECT_TRUE(Logged("FIRSTDETECTNOTHITTED"));
        EXPECT_EQ(State(), GunState::Idle);
        EXPECT_EQ(PlayerPrefs::GetInt("CanlevelFail"), 1);
        EXPECT_EQ(UIManager::_bulletcount, c.bullets - 1);
        EXPECT_EQ(Game()->totalScore, 0);
        Step();
        EXPECT_TRUE(View()->Enabled()) << "the miss switched the view camera off for one step only";
        StepGameSeconds(0.9f);
        EXPECT_FALSE(Logged("failed"));
        StepGameSeconds(0.3f);
        EXPECT_EQ(Logged("failed"), c.fails);
    }
}

TEST_F(PlayedShot, InABonusLevelTheHitScoresAtTheMomentOfFiring) {
    Play(5);
    app::ShotReport r = ShootAt("Targets/Bottle");
    ASSERT_TRUE(r.aimed) << r.ToJson();
    ASSERT_TRUE(r.fired);
    EXPECT_EQ(Game()->totalScore, 0) << "the bullet has not had its first frame";
    Step();
    EXPECT_EQ(Game()->totalScore, 5);
    EXPECT_EQ(mGameManager::localScore, 5);
    AS_Bullet* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->FinalShotHit) << "no crawl in a bonus level";
    EXPECT_EQ(PlayerPrefs::GetInt("FinalBulletShot"), 0);
    EXPECT_EQ(UIManager::_bulletcount, 5) << "bonus levels keep their bullets";
}

}  // namespace
