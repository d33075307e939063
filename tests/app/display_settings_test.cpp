// The player's display settings at start and while the game runs: "Fullscreen" opens the window
// fullscreen and follows the window's own toggle both ways; "QualityLevel" is the renderer's
// level from the first frame unless the environment chose one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/display_settings.h"
#include "app/game_harness.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace {

using engine::PlayerPrefs;

// Each test gets its own quiet harness, built before its body runs. Options is static because it
// is called while the harness member does not exist yet.
class DisplaySettings : public ::testing::Test {
protected:
    DisplaySettings() : harness(Options()) {}
    static app::HarnessOptions Options() {
        app::HarnessOptions o;
        o.tempName = "display_settings_test";
        o.quiet = true;
        return o;
    }
    app::GameHarness harness;
};

TEST_F(DisplaySettings, TheWindowStartsFullscreenForTheFlagOrTheStoredChoice) {
    struct Case {
        const char* what;
        bool flag;
        std::optional<int> stored;
        bool fullscreen;
    };
    // The flag wins over the stored choice, and without it only the stored 1 opens fullscreen: 0,
    // an absent key and 99 leave a window.
    const Case cases[] = {
        {"nothing", false, std::nullopt, false}, {"the choice", false, 1, true},
        {"windowed", false, 0, false},          {"the flag", true, std::nullopt, true},
        {"the flag over windowed", true, 0, true}, {"a bad value", false, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one store, so the key is cleared first; otherwise the flag row, which
        // stores nothing, would run with the 0 left by the windowed row.
        PlayerPrefs::DeleteKey("Fullscreen");
        if (c.stored) PlayerPrefs::SetInt("Fullscreen", *c.stored);
        EXPECT_EQ(app::StartsFullscreen(c.flag), c.fullscreen);
    }
}

TEST_F(DisplaySettings, TheWindowsToggleWritesTheKeyAndAChangedKeyTogglesTheWindow) {
    // Follow takes the window's present state and returns the state it should have; Settle reports
    // what the window became after a request.
    app::FullscreenFollower follower(false);
    EXPECT_FALSE(follower.Follow(false));
    // F11: the window went fullscreen by itself.
    EXPECT_TRUE(follower.Follow(true));
    EXPECT_EQ(PlayerPrefs::GetInt("Fullscreen"), 1);
    EXPECT_TRUE(follower.Follow(true));
    // The settings page: back to a window.
    PlayerPrefs::SetInt("Fullscreen", 0);
    // The window still reports fullscreen while the key says 0, so the answer is a request to
    // leave it, not a fresh toggle to store.
    EXPECT_FALSE(follower.Follow(true));
    follower.Settle(false);
    EXPECT_FALSE(follower.Follow(false));
    EXPECT_EQ(PlayerPrefs::GetInt("Fullscreen"), 0);
}

TEST_F(DisplaySettings, AWindowThatCannotFollowLeavesThePlayersChoiceStored) {
    app::FullscreenFollower follower(false);
    PlayerPrefs::SetInt("Fullscreen", 1);
    // The key asks for fullscreen and the window is still windowed, so true is a request. Once the
    // refusal is settled the follower accepts the window as it is, and the key keeps its 1.
    EXPECT_TRUE(follower.Follow(false));
    follower.Settle(false);  // refused
    EXPECT_FALSE(follower.Follow(false)) << "asked once, not every frame";
    EXPECT_EQ(PlayerPrefs::GetInt("Fullscreen"), 1);
}

TEST_F(DisplaySettings, AWindowForcedFullscreenByTheFlagStaysSoAndWritesNothing) {
    app::FullscreenFollower follower(true);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(follower.Follow(true));
    EXPECT_FALSE(PlayerPrefs::HasKey("Fullscreen"));
}

TEST(StoredQuality, IsAppliedOnTheFirstFrameAndOnEachChange) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        std::optional<int> chosenBefore;  // as STEADYAIM_QUALITY does at start-up
        // -1 stands for the level the renderer had picked by itself.
        int first;
    };
    const Case cases[] = {
        {"stored", 3, std::nullopt, 3},
        {"absent", std::nullopt, std::nullopt, -1},
        {"out of range", 1, std::nullopt, -1},
        {"the environment's", 4, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::HarnessOptions o;
        o.tempName = "stored_quality_test";
        o.quiet = true;
        app::GameHarness run(std::move(o));
        engine::Engine& e = run.Engine();
        engine::RenderModule& render = engine::RenderModule::Of(e);
        const int picked = render.QualityLevelIndex();
        // Set before the follower exists, so that its first frame finds the level already chosen
        // and leaves the stored 4 unapplied.
        if (c.chosenBefore) render.SetQualityLevel(*c.chosenBefore);
        if (c.stored) PlayerPrefs::SetInt("QualityLevel", *c.stored);
        auto& follower = e.AddModule<app::QualityFollower>(e);
        follower.OnFrameStart();
        EXPECT_EQ(render.QualityLevelIndex(), c.first < 0 ? picked : c.first);
        // The settings page picks another level while the game runs.
        PlayerPrefs::SetInt("QualityLevel", 2);
        follower.OnFrameStart();
        EXPECT_EQ(render.QualityLevelIndex(), 2);
        // The level moves to 4 while the key stays at 2; a follower that applied the key on every
        // frame would pull it back to 2.
        render.SetQualityLevel(4);
        follower.OnFrameStart();
        EXPECT_EQ(render.QualityLevelIndex(), 4) << "an unchanged key leaves the level alone";
    }
}

}  // namespace
