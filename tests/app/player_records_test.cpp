// What the shipped game reports to the game services from stored progress, against the local
// services server: the stars and levels boards and the achievements, each theme counted by the
// interface's own theme lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/progression/level_selection.h"
#include "game/progression/player_records.h"
#include "local_server.h"
#include "platform/prefs/prefs.h"
#include "services/game_services_handler.h"
#include "shipped_game.h"

namespace {

// The documents must be on the server before the game starts, so SetUp writes them and the test
// creates the game itself.
class PlayerRecordsOnline : public ::testing::Test {
protected:
    void SetUp() override {
        server.WriteData("config/CommonData.json", "{}");
        server.WriteData("config/BaseData.json", R"({"version": {"armv7": "0.0.1"}})");
    }
    // Gives a level its stars through the level page's own key for it.
    void SetStars(int level, int stars) {
        // Needs the level page to exist, so call it only once the interface scene is up. A failed
        // ASSERT leaves this helper, not the test.
        const LevelSelection* page = UIManager::instanceRef ? UIManager::instanceRef->levelSelection.Get() : nullptr;
        ASSERT_NE(page, nullptr);
        const Levelinfo* info = page->InfoAt(level);
        ASSERT_NE(info, nullptr) << level;
        ASSERT_EQ(info->levelindex, level);
        engine::PlayerPrefs::SetInt(info->StarKey(), stars);
    }
    GameServicesClient& Client() { return *GameServicesHandler::Instance->savedGameClient; }

    testing_support::LocalServer server;
};

TEST_F(PlayerRecordsOnline, TheBoardsAndAchievementsFollowTheStoredStarsByTheInterfacesThemes) {
    shipped_test::ShippedGame game("player_records", std::nullopt, server.Url(""));
    ASSERT_TRUE(game.started);
    // Sign-in ends some frames after the scene opens, and the steps below need both: the theme
    // lists from the interface and a client that can report.
    game.StepUntil([&] {
        return game.session.Engine().ActiveScene().name == "UIScene" && GameServicesHandler::Instance &&
               GameServicesHandler::Instance->isSignIn;
    });
    ASSERT_TRUE(GameServicesHandler::Instance && GameServicesHandler::Instance->isSignIn);
    const auto& themes = UI_Handler::_instance->Themes;
    ASSERT_GE(themes.size(), 2u);
    // Fills the first theme and gives one star in the second. With 20 levels in each theme and 3
    // stars a level, that would make 61 stars, 21 levels, 100 / 60 percent of the desert stars and
    // 52.5 percent of every level.
    for (int level : themes[0].levelNumbers) SetStars(level, Levelinfo::kMaxStars);
    SetStars(themes[1].levelNumbers.front(), 1);
    PlayerRecords::ReportAll();

    std::vector<AchievementState> states;
    bool loaded = false, asking = false;
    // The pointer leads into states and is no longer valid once a later answer replaces the list.
    auto byId = [&](const std::string& id) -> const AchievementState* {
        for (const auto& s : states)
            if (s.id == id) return &s;
        return nullptr;
    };
    // Asks again and again, one request at a time. asking is set before the call, so an answer
    // that comes at once can still clear it. When an achievement is missing or has no progress
    // yet, loaded goes back to false and the next frame sends a new request.
    game.StepUntil([&] {
        if (!asking) {
            asking = true;
            Client().LoadAchievements([&](bool, std::vector<AchievementState> a) {
                states = std::move(a);
                loaded = true;
                asking = false;
            });
        }
        if (!loaded) return false;
        // The reports go out one request each: wait until every one has landed.
        for (const char* id : {PlayerRecords::kFirstWin, PlayerRecords::kCountrysideStars, PlayerRecords::kDesertStars,
                               PlayerRecords::kEveryLevel})
            if (const AchievementState* s = byId(id); !s || s->progress <= 0) loaded = false;
        return loaded;
    });
    const int countryside = static_cast<int>(themes[0].levelNumbers.size());
    const int desert = static_cast<int>(themes[1].levelNumbers.size());
    ASSERT_NE(byId(PlayerRecords::kCountrysideStars), nullptr);
    EXPECT_TRUE(byId(PlayerRecords::kCountrysideStars)->unlocked) << "every star of the first theme";
    ASSERT_NE(byId(PlayerRecords::kDesertStars), nullptr);
    EXPECT_NEAR(byId(PlayerRecords::kDesertStars)->progress, 100.0 / (desert * Levelinfo::kMaxStars), 1e-6);
    EXPECT_NEAR(byId(PlayerRecords::kEveryLevel)->progress, 100.0 * (countryside + 1) / (countryside + desert), 1e-6);
    ASSERT_NE(byId(PlayerRecords::kFirstWin), nullptr);
    EXPECT_TRUE(byId(PlayerRecords::kFirstWin)->unlocked);

    // The expected scores follow from the stars set above: all of the first theme plus the single
    // star, and all its levels plus one.
    for (const auto& [board, expected] : {std::pair{PlayerRecords::kTotalStars, countryside * Levelinfo::kMaxStars + 1},
                                          std::pair{PlayerRecords::kLevelsCompleted, countryside + 1}}) {
        SCOPED_TRACE(board);
        LeaderboardPage page;
        bool done = false;
        Client().LoadLeaderboard(board, [&](bool, LeaderboardPage p) {
            page = std::move(p);
            done = true;
        });
        // page and done are captured by reference, so the answer is awaited before they go out of
        // scope.
        game.StepUntil([&] { return done; });
        ASSERT_TRUE(page.self.has_value());
        EXPECT_EQ(page.self->score, expected);
    }
}

}  // namespace
