// Every normal level of the shipped game is won by a player who aims at its targets, best
// first, with real touches: the targets stand where the aim reaches and the bullets suffice.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shot_driver.h"
#include "game/play/level_manager.h"
#include "game/play/ui_manager.h"
#include "game/shooting/gun_controller.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "level_targets.h"
#include "shipped_game.h"

namespace {

using shipped_test::Aim;
using shipped_test::TargetsOf;

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsWonByAimingAtItsTargetsBestFirst) {
    const int level = GetParam();
    // The giant's draw and the animals' walks come from the random source: the same run each time.
    engine::Random::InitState(20261223u + static_cast<uint32_t>(level));
    shipped_test::ShippedGame game("level_" + std::to_string(level), level);
    ASSERT_TRUE(game.started);
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);  // a returning player: no instruction
    engine::Engine& e = game.session.Engine();
    auto step = [&] { game.Step(); };
    step();
    ASSERT_NE(LevelManager::levelManager, nullptr);
    ASSERT_NE(LevelManager::levelManager->currentLevelData, nullptr);
    const engine::GameObject& levelObject = LevelManager::levelManager->currentLevelData->gameObject();
    ASSERT_EQ(LevelManager::levelManager->currentLevelData->levelNumber, level);

    engine::ScriptedInput input(game.session.Input());
    app::ShotDriver driver(e, input, step);
    UIManager* scoring = UIManager::instanceRef;
    ASSERT_NE(scoring, nullptr);
    auto* rig = e.FindByPath("KitControlls/Player/ViewCamera/GunRig");
    GunController* gun = rig ? rig->GetComponent<GunController>() : nullptr;
    ASSERT_NE(gun, nullptr);
    std::string shots;
    // A second round spends what the first left over on what still stands, as a player
    // would finish the magazine: the level is decided when the bullets run out.
    std::vector<Aim> aims = TargetsOf(levelObject);
    std::vector<Aim> rounds = aims;
    rounds.insert(rounds.end(), aims.begin(), aims.end());
    for (const Aim& aim : rounds) {
        if (scoring->iswon || UIManager::_bulletcount <= 0) break;
        const engine::GameObject* target = e.FindByPath(aim.path);
        if (!target || !target->ActiveInHierarchy()) continue;
        int before = scoring->tempscore;
        app::ShotReport r = driver.Shoot(aim.path);
        // The bullet's flight and crawl until it lowers the gun, and the result check a
        // second later.
        for (int i = 0; i < 1800 && gun->stateOfGun != GunController::GunState::Idle; ++i) step();
        for (int i = 0; i < 90; ++i) step();
        shots += "\n  " + r.ToJson() + " +" + std::to_string(scoring->tempscore - before);
    }
    for (int i = 0; i < 120; ++i) step();
    EXPECT_TRUE(scoring->iswon) << "level " << level << " scored " << scoring->tempscore << " of "
                                << scoring->TargetScore() << shots;
}

std::vector<int> NormalLevels() {
    std::vector<int> out;
    for (int i = 0; i < 30; ++i)
        if (i % 6 != 5) out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::ValuesIn(NormalLevels()));

}  // namespace
