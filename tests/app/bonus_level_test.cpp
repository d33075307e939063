// The shipped bonus levels played with real touches: targets travelling along their lanes are
// hit when the sight is on them at the lift, at a smooth and at a low frame rate, and every
// bonus level is won by shooting what it sends across.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shot_driver.h"
#include "game/play/level_manager.h"
#include "game/play/ui_manager.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "game/targets/targets_behaviour.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "shipped_game.h"

namespace {

struct Sighting {
    TargetsBehaviour* target = nullptr;
    float offset = 0.0f;  // across the view from its centre, viewport units
};

float AcrossTheView(const engine::Collider& c) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return 1.0f;
    engine::Vector3 at = cam->WorldToViewportPoint(c.transform().TransformPoint(c.center));
    return at.z > 0.0f ? at.x - 0.5f : 1.0f;
}

engine::Collider* ColliderOf(TargetsBehaviour& t) {
    auto* c = t.GetComponent<engine::Collider>();
    return c && c->Enabled() && t.gameObject().ActiveInHierarchy() ? c : nullptr;
}

// The travelling targets still standing, with where they appear across the view.
std::vector<Sighting> Travelling(const engine::GameObject& level) {
    std::vector<Sighting> out;
    for (TargetsBehaviour* t : level.GetComponentsInChildren<TargetsBehaviour>()) {
        auto* mover = t->parentobj ? t->parentobj->GetComponent<BonuslevelGameobject>() : nullptr;
        engine::Collider* c = ColliderOf(*t);
        if (mover && !mover->isstopped && c) out.push_back({t, AcrossTheView(*c)});
    }
    return out;
}

// A player picks a target coming towards the sight, or one already under it; none when no
// target is near.
TargetsBehaviour* Pick(const std::vector<Sighting>& before, const std::vector<Sighting>& now) {
    TargetsBehaviour* best = nullptr;
    float nearest = 0.12f;
    for (const Sighting& s : now) {
        for (const Sighting& b : before) {
            if (b.target != s.target) continue;
            bool coming = std::fabs(s.offset) < std::fabs(b.offset);
            if ((coming || std::fabs(s.offset) < 0.03f) && std::fabs(s.offset) < nearest) {
                nearest = std::fabs(s.offset);
                best = s.target;
            }
        }
    }
    return best;
}

class TravellingTargets : public ::testing::TestWithParam<float> {};

TEST_P(TravellingTargets, AreHitWhenTheSightIsOnThemAtTheLift) {
    constexpr int kShots = 3;
    engine::Random::InitState(20261223u);
    shipped_test::ShippedGame game("bonus_" + std::to_string(static_cast<int>(1.0f / GetParam())), 5);
    ASSERT_TRUE(game.started);
    game.options.dt = GetParam();
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);  // a returning player: no instruction
    auto step = [&] { game.Step(); };
    step();
    ASSERT_NE(LevelManager::levelManager, nullptr);
    ASSERT_TRUE(LevelManager::IsBonusLevel());
    // The level is gone when its clock runs out.
    engine::Ref<engine::GameObject> level(&LevelManager::levelManager->currentLevelData->gameObject());
    UIManager* scoring = UIManager::instanceRef;
    ASSERT_NE(scoring, nullptr);

    engine::ScriptedInput input(game.session.Input());
    app::ShotDriver driver(game.session.Engine(), input, step);
    int hits = 0;
    std::string shots;
    // Each shot waits for a target to come by, within the level's clock.
    for (int waited = 0; hits < kShots && waited < 900 && level; ++waited) {
        std::vector<Sighting> before = Travelling(*level);
        step();
        if (!level) break;
        TargetsBehaviour* target = Pick(before, Travelling(*level));
        if (!target) continue;
        engine::Ref<BonuslevelGameobject> holder(target->parentobj->GetComponent<BonuslevelGameobject>());
        int points = target->scoreOnThisObject;
        int scoreBefore = scoring->tempscore;
        app::ShotReport r = driver.Shoot(target->gameObject().Path());
        step();  // the bullet's first frame: the decision
        int scored = scoring->tempscore - scoreBefore;
        shots += "\n  " + r.ToJson() + " +" + std::to_string(scored);
        ASSERT_TRUE(r.aimed && r.fired) << shots;
        ASSERT_EQ(scored, points) << "the shot released on a travelling target scores it" << shots;
        EXPECT_TRUE(holder && holder->isstopped) << shots;
        ++hits;
    }
    EXPECT_EQ(hits, kShots) << shots;
}

// The whole level as a player plays it: a shot at each target that comes by the sight, until
// the clock or the third star ends the level and the menu comes back.
class EveryBonusLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryBonusLevel, IsWonByShootingTheTargetsItSendsAcross) {
    const int number = GetParam();
    engine::Random::InitState(20261225u + static_cast<uint32_t>(number));
    shipped_test::ShippedGame game("bonus_level_" + std::to_string(number), number);
    ASSERT_TRUE(game.started);
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    auto step = [&] { game.Step(); };
    step();
    ASSERT_TRUE(LevelManager::IsBonusLevel());
    engine::Ref<engine::GameObject> level(&LevelManager::levelManager->currentLevelData->gameObject());
    const int target = UIManager::instanceRef->TargetScore();
    engine::ScriptedInput input(game.session.Input());
    app::ShotDriver driver(game.session.Engine(), input, step);
    int hits = 0, misses = 0, score = 0;
    // The level's clock is under a minute; the frame cap only stops a level that never ends.
    for (int frame = 0; frame < 60 * 120 && level; ++frame) {
        std::vector<Sighting> before = Travelling(*level);
        step();
        if (!level) break;
        if (UIManager::instanceRef) score = UIManager::instanceRef->tempscore;
        TargetsBehaviour* t = Pick(before, Travelling(*level));
        if (!t) continue;
        int was = UIManager::instanceRef->tempscore;
        driver.Shoot(t->gameObject().Path());
        step();
        (UIManager::instanceRef && UIManager::instanceRef->tempscore > was ? hits : misses) += 1;
    }
    EXPECT_FALSE(level) << "the level ended and the menu came back";
    EXPECT_GE(score, target) << "level " << number << ": " << hits << " hits, " << misses << " misses";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryBonusLevel, ::testing::Values(5, 11, 17, 23, 29));

// Frame times: a smooth phone, and a slow one on which the targets move three times as far
// between two frames.
INSTANTIATE_TEST_SUITE_P(Level5, TravellingTargets, ::testing::Values(1.0f / 60.0f, 1.0f / 20.0f));

}  // namespace
