// The player's settings in the shipped game, played with real touches: the left-handed layout
// moves the head-up display's controls and their hit areas to the other side, and a tap with
// "SkipBulletCamera" on cuts a finishing shot short with the same outcome as the full one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shot_driver.h"
#include "game/play/level_manager.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/touch_controller.h"
#include "level_targets.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector2;

// Plays a level of the shipped game through scripted touches and checks what the player's settings
// change. ShippedLevel starts a level and turns object paths into finger positions read from the
// live layout, so a test changes a preference, steps frames for the layout to follow, and then
// measures or touches. PlayLevel plays a whole level into an Outcome, and the same level with and
// without the skip preference must end alike. The manager pointers it reads are global, so they
// are looked at only after a ShippedLevel has been built.
const char* const kPause = "Canvas/GameHud/TopBar/PauseButton";
const char* const kStrip = "ScopeCanvas/ZoomSlider/Strip";
const char* const kView = "KitControlls/Player/ViewCamera";
const char* const kGun = "KitControlls/Player/ViewCamera/GunRig";

class ShippedLevel {
public:
    // The seed depends only on the level, so two runs of one level start from the same random
    // state: level 4 gives 20261227 each time. PlayLevel's comparison of shots and scores rests on
    // this.
    ShippedLevel(const std::string& name, int level) : game(name, level) {
        engine::Random::InitState(20261223u + static_cast<uint32_t>(level));
        // Written before the first step, so that frame already runs with this value.
        PlayerPrefs::SetInt("Isfirsttime", 0);
        game.Step();
        input = std::make_unique<engine::ScriptedInput>(game.session.Input());
    }
    engine::Engine& E() { return game.session.Engine(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    // The middle of an object's rect in the pixels a finger uses, from the top-left.
    Vector2 FingerAt(const std::string& path) {
        // A missing object, or one without a RectTransform, gives (-1, -1) rather than a crash.
        engine::GameObject* go = E().FindByPath(path);
        const auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return {-1, -1};
        const engine::UiRect r = rect->ScreenRect();
        // ScreenRect counts y from the bottom and a finger from the top, so the middle is flipped.
        // On a screen 800 high, a rect with y 700 and height 60 has its middle at 730 from the
        // bottom, which is 70 for the finger.
        return {r.x + r.width / 2, static_cast<float>(engine::Screen::Height()) - (r.y + r.height / 2)};
    }
    // Null when the rig or its component is not there; PlayLevel tests for that before it plays.
    GunController* Gun() {
        engine::GameObject* go = E().FindByPath(kGun);
        return go ? go->GetComponent<GunController>() : nullptr;
    }

    // Declared before input, so it is destroyed after it: input is built on this game's session.
    shipped_test::ShippedGame game;
    std::unique_ptr<engine::ScriptedInput> input;
};

// Asks ActiveInHierarchy, so a panel switched on beneath an inactive parent does not count as
// paused. With no handler or panel the answer is false.
bool Paused() {
    const UI_Handler* ui = UI_Handler::_instance;
    return ui && ui->pausePanel && ui->pausePanel->ActiveInHierarchy();
}

// ---------------------------------------------------------------- left-handed

TEST(LeftHanded, MirrorsTheSidedControlsOfTheHudAndPutsThemBackWhenTurnedOff) {
    ShippedLevel play("left_handed_layout", 4);
    ASSERT_TRUE(play.game.started);
    const std::vector<std::string> sided = {"Canvas/GameHud/TopBar/ScorePanel", "Canvas/GameHud/TopBar/BulletObject",
                                            kPause, kStrip};
    const float width = static_cast<float>(engine::Screen::Width());
    std::vector<Vector2> right;
    // Taken while the layout is still right-handed; both later loops compare against these
    // positions.
    for (const std::string& path : sided) right.push_back(play.FingerAt(path));
    PlayerPrefs::SetInt("LeftHanded", 1);
    play.Step();
    for (size_t i = 0; i < sided.size(); ++i) {
        SCOPED_TRACE(sided[i]);
        const Vector2 left = play.FingerAt(sided[i]);
        // Mirroring is about the vertical middle of the screen: at width 1280 a control centred on
        // 1100 must move to 180. A path that is not found would give -1 both times, and -1 against
        // 1281 fails.
        EXPECT_NEAR(left.x, width - right[i].x, 0.5f);
        EXPECT_NEAR(left.y, right[i].y, 0.5f);
    }
    PlayerPrefs::SetInt("LeftHanded", 0);
    play.Step();
    for (size_t i = 0; i < sided.size(); ++i) {
        SCOPED_TRACE(sided[i]);
        EXPECT_NEAR(play.FingerAt(sided[i]).x, right[i].x, 0.5f);
    }
}

TEST(LeftHanded, TheMirroredPauseButtonPausesAndItsOldPlaceDoesNot) {
    ShippedLevel play("left_handed_pause", 4);
    ASSERT_TRUE(play.game.started);
    // Must be read before the setting changes, since FingerAt reports where the button is now.
    const Vector2 oldPlace = play.FingerAt(kPause);
    PlayerPrefs::SetInt("LeftHanded", 1);
    play.Step();
    play.input->Tap(oldPlace.x, oldPlace.y);
    play.Step(3);
    EXPECT_FALSE(Paused()) << "the button has left this place";
    const Vector2 mirrored = play.FingerAt(kPause);
    // Shows that the button really sits in the left half, so the second tap tests a different
    // place from the first.
    ASSERT_LT(mirrored.x, static_cast<float>(engine::Screen::Width()) / 2);
    play.input->Tap(mirrored.x, mirrored.y);
    play.Step(3);
    EXPECT_TRUE(Paused());
}

TEST(LeftHanded, TheZoomSliderTakesTouchesInItsMirroredPlaceAndItsOldPlaceAims) {
    enum class Where { MirroredSlider, OldSliderPlace, Playfield };
    // Each case gets a level of its own, so a shot begun in one cannot affect the next. The enum's
    // number goes into the name to keep the names apart.
    struct Case {
        const char* what;
        Where where;
        bool startsShot;
    };
    const Case cases[] = {{"on the mirrored slider", Where::MirroredSlider, false},
                          {"where the slider was", Where::OldSliderPlace, true},
                          {"on the open playfield", Where::Playfield, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedLevel play("left_handed_slider_" + std::to_string(static_cast<int>(c.where)), 4);
        ASSERT_TRUE(play.game.started);
        const Vector2 oldPlace = play.FingerAt(kStrip);
        PlayerPrefs::SetInt("LeftHanded", 1);
        play.Step(30);
        // The mirrored place is asked for after the layout has changed, while the old place was
        // saved before it. The playfield point is a fixed pixel away from both.
        const Vector2 at = c.where == Where::MirroredSlider ? play.FingerAt(kStrip)
                           : c.where == Where::OldSliderPlace ? oldPlace
                                                              : Vector2{640, 400};
        play.input->TouchDown(at.x, at.y);
        play.Step(3);
        const auto* touch = play.E().FindByPath(kView)->GetComponent<TouchController>();
        // Read while the finger is still down: clicking tells whether the view took this touch as
        // the start of a shot. On the slider it must not.
        EXPECT_EQ(touch->clicking, c.startsShot);
        play.input->TouchUp();
        play.Step(3);
    }
}

// ---------------------------------------------------------------- skipping the bullet camera

struct Outcome {
    // The defaults also stand for a level that could not be played: PlayLevel returns them early,
    // and the caller's check for a score above 0 then fails.
    int score = 0;
    int stars = 0;
    bool won = false;
    std::string shots;      // each shot's target and the points it made
    int finishFrames = 0;   // frames from the lift to the gun lowered, over every shot
    int skipped = 0;        // crawls cut short by a tap
};

// The level played best target first; with skip, a tap lands as soon as each crawl is under way.
Outcome PlayLevel(int level, bool skip) {
    ShippedLevel play("skip_" + std::to_string(level) + (skip ? "_on" : "_off"), level);
    Outcome out;
    if (!play.game.started) return out;
    PlayerPrefs::SetInt("SkipBulletCamera", skip ? 1 : 0);
    UIManager* scoring = UIManager::instanceRef;
    GunController* gun = play.Gun();
    if (!scoring || !gun || !LevelManager::levelManager || !LevelManager::levelManager->currentLevelData) return out;
    // The driver advances the game through this callback, so its frames are the same steps the
    // rest of the test takes.
    app::ShotDriver driver(play.E(), *play.input, [&] { play.Step(); });
    std::vector<shipped_test::Aim> rounds = shipped_test::TargetsOf(LevelManager::levelManager->currentLevelData->gameObject());
    rounds.insert(rounds.end(), rounds.begin(), rounds.end());
    for (const shipped_test::Aim& aim : rounds) {
        // Stops at a win or with no bullets left; a further shot would have nothing to fire or to
        // gain.
        if (scoring->iswon || UIManager::_bulletcount <= 0) break;
        const engine::GameObject* target = play.E().FindByPath(aim.path);
        // A target that is gone or switched off is passed over, so no bullet is spent on it.
        if (!target || !target->ActiveInHierarchy()) continue;
        const int before = scoring->tempscore;
        driver.Shoot(aim.path);
        bool tapped = false;
        // Follows the shot until the gun is idle again. The limit of 1800 frames keeps a gun that
        // never gets there from hanging the test.
        for (int i = 0; i < 1800 && gun->stateOfGun != GunController::GunState::Idle; ++i) {
            const AS_Bullet* bullet = play.E().FindObjectOfType<AS_Bullet>();
            // The window for a skip is a final shot that has been marked as hit while its RunHit
            // is still false. The tapped flag allows one tap a shot, and the tap is queued before
            // the step so that this very frame can see it.
            if (skip && !tapped && bullet && bullet->FinalShotHit && !bullet->RunHit) {
                play.input->Tap(640, 400);
                tapped = true;
                ++out.skipped;
            }
            play.Step();
            ++out.finishFrames;
        }
        // Gives the points time to arrive before they are read. These frames are left out of
        // finishFrames, which would otherwise add the same 90 to both runs.
        play.Step(90);
        out.shots += " " + aim.path + " +" + std::to_string(scoring->tempscore - before);
    }
    // The same allowance for the end of the level, before stars and win are read.
    play.Step(120);
    out.score = scoring->tempscore;
    out.stars = scoring->_starCount;
    out.won = scoring->iswon;
    return out;
}

class SkipBulletCamera : public ::testing::TestWithParam<int> {};

TEST_P(SkipBulletCamera, GivesTheSameScoreAndStarsAsTheFullShotSooner) {
    const Outcome full = PlayLevel(GetParam(), false);
    const Outcome skipped = PlayLevel(GetParam(), true);
    // Without these two checks, a pair of runs that never started, or a run without any crawl to
    // skip, could compare as equal and prove nothing.
    ASSERT_GT(full.score, 0) << full.shots;
    ASSERT_GT(skipped.skipped, 0) << "no finishing shot to skip";
    // Compares shot by shot, target and points, so two different courses that happen to add up to
    // the same score still fail.
    EXPECT_EQ(skipped.shots, full.shots);
    EXPECT_EQ(skipped.score, full.score);
    EXPECT_EQ(skipped.stars, full.stars);
    EXPECT_EQ(skipped.won, full.won);
    EXPECT_LT(skipped.finishFrames, full.finishFrames) << "the tap cut the crawls short";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkipBulletCamera, ::testing::Values(2, 4));

TEST(SkipBulletCameraOff, ATapDuringTheCrawlChangesNothing) {
    ShippedLevel play("skip_off_tap", 2);
    ASSERT_TRUE(play.game.started);
    app::ShotDriver driver(play.E(), *play.input, [&] { play.Step(); });
    const auto aims = shipped_test::TargetsOf(LevelManager::levelManager->currentLevelData->gameObject());
    ASSERT_FALSE(aims.empty());
    driver.Shoot(aims.front().path);
    const AS_Bullet* bullet = nullptr;
    // Looks the bullet up again after each frame, because it may not exist yet. Ends at the
    // finishing hit or after 120 frames, and the assertion below tells the two apart.
    for (int i = 0; i < 120 && !(bullet && bullet->FinalShotHit); ++i) {
        play.Step();
        bullet = play.E().FindObjectOfType<AS_Bullet>();
    }
    ASSERT_TRUE(bullet && bullet->FinalShotHit) << "a finishing shot";
    // This test never writes "SkipBulletCamera", so the tap meets the default setting.
    play.input->Tap(640, 400);
    play.Step(3);
    EXPECT_FALSE(bullet->RunHit) << "the crawl goes on";
}

}  // namespace
