// The shipped settings page and the menu's popups, headless, pressed and dragged the way a finger
// does: the tabs, the quality choice kept across a restart, the player's settings written at once
// and shown again, the rate dialog's stars, the reward popup's late close button and what each
// popup handler stores and says.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/ui_handler.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "services/rate_pop_up.h"
#include "shipped_game.h"
#include "ui/menus/pops_manager.h"

using engine::PlayerPrefs;

namespace {

// The page's own parts are built from this path, so moving the page in the interface means
// changing it here alone.
const std::string kPage = "Canvas/SettingsPage";
const std::string kOptions = kPage + "/OptionsPage";
const std::string kAbout = kPage + "/AboutPage";
const std::string kRateDialog = kPage + "/RateDialog";
const std::string kRewardPop = "Canvas/RewardPop";

// Plain log lines are kept beside the errors because several popup handlers are checked by what
// they say. A test that provokes error lines states their number in expectedErrors, and the
// tear-down compares it.
class ShippedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? errors : logs).emplace_back(line);
        });
        ASSERT_TRUE(game.started);
        // Both keys are stored before the first frame is stepped, so the start leads to the main
        // menu as it does for a returning player.
        PlayerPrefs::SetInt("NewUser", 1);
        PlayerPrefs::SetInt("welcomeDone", 1);
    }
    void TearDown() override {
        std::string all;
        for (const std::string& e : errors) all += "\n  " + e;
        // The count must match exactly: an expected error that was not logged fails the test just
        // as an unexpected one does.
        EXPECT_EQ(errors.size(), expectedErrors) << "error lines:" << all;
        // The sink captured this fixture, and its line lists are destroyed before the game is, so
        // it must be gone by then.
        engine::Debug::SetSink(nullptr);
    }

    engine::Engine& Engine() { return game.session.Engine(); }
    engine::GameObject* Find(const std::string& path) { return Engine().FindByPath(path); }
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    void StepSeconds(float seconds) {
        // Rounded to the nearest whole frame. The reward popup's test leans on this, as it waits
        // 2.9 seconds and then 0.2 to land on either side of three.
        for (int i = 0; i < static_cast<int>(seconds / game.options.dt + 0.5f); ++i) game.Step();
    }
    void Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        engine::UiClickResult r = engine::EventSystem::Click(*go);
        // A press that does not get through fails here with the reason, before any later check on
        // its effect.
        ASSERT_TRUE(r.Ok()) << path << ": " << r.Describe();
        game.Step();
    }
    // Matches a whole line, not a part of one. The lines pile up until a test clears them.
    bool Logged(const std::string& line) const { return std::count(logs.begin(), logs.end(), line) > 0; }

    // The loading screen, the main menu, then the settings button.
    void OpenSettings() {
        StepSeconds(10.5f);
        Press("Canvas/MainMenu/Settings");
        ASSERT_TRUE(Shown(kPage));
    }
    void Back() { Press(kPage + "/TopBar/Back"); }

    // A finger from one point of an element's rect to another (0..1 across it), a few moves apart.
    void Drag(const std::string& path, float from, float to) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        // Read when the drag begins, so the element must already be laid out on screen.
        const engine::UiRect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::UiModule& ui = engine::UiModule::For(Engine());
        const float y = r.Center().y;
        // The same pointer id is used for down, moves and up, which makes them one finger.
        ui.PointerDown(7, {r.x + r.width * from, y});
        // Four equal moves, the last one on the end point. From 0.1 to 1.0 they stop at 0.325,
        // 0.55, 0.775 and 1.0, so lifting the finger adds no further movement.
        for (int i = 1; i <= 4; ++i) ui.PointerMove(7, {r.x + r.width * (from + (to - from) * i / 4.0f), y});
        ui.PointerUp(7, {r.x + r.width * to, y});
        game.Step();
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = Find(path);
        engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
        // A missing object or one without text gives a marker that cannot be taken for an empty
        // label.
        return t ? t->text : "<no text>";
    }

    shipped_test::ShippedGame game{"settings"};
    std::vector<std::string> logs, errors;
    size_t expectedErrors = 0;
};

TEST_F(ShippedSettings, TabsSwapTheirLooksAndPagesAndBackReturnsToTheMainMenu) {
    OpenSettings();
    EXPECT_TRUE(Shown(kOptions));
    EXPECT_FALSE(Shown(kAbout));
    // Each tab has two looks: "Dis" shows on the tab whose page is open, and "Btn" on the tab that
    // can be pressed.
    EXPECT_TRUE(Shown(kPage + "/Tabs/Options/OptionsDis"));
    EXPECT_FALSE(Shown(kPage + "/Tabs/Options/OptionsBtn"));
    Press(kPage + "/Tabs/About/AboutBtn");
    EXPECT_TRUE(Shown(kAbout));
    EXPECT_FALSE(Shown(kOptions));
    EXPECT_TRUE(Shown(kPage + "/Tabs/About/AboutDis"));
    EXPECT_TRUE(Shown(kPage + "/Tabs/Options/OptionsBtn"));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the version itself free.
    EXPECT_EQ(TextOf(kAbout + "/Body").rfind("Version ", 0), 0u);
    Press(kPage + "/Tabs/Options/OptionsBtn");
    EXPECT_TRUE(Shown(kOptions));
    Back();
    EXPECT_FALSE(Shown(kPage));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(ShippedSettings, TheQualityChoiceIsAppliedStoredAndShownAgainAfterARestart) {
    OpenSettings();
    const std::string quality = kOptions + "/Quality/";
    struct {
        const char* button;
        int level;
    } cases[] = {{"HighBox/High", 4}, {"LowBox/Low", 2}, {"MediumBox/Medium", 3}};
    for (const auto& c : cases) {
        Press(quality + c.button);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level) << c.button;
        EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), c.level) << c.button;
        // Together the three checks demand that exactly one box is marked as chosen after each
        // press.
        EXPECT_EQ(Shown(quality + "LowBox/LowDis"), c.level == 2) << c.button;
        EXPECT_EQ(Shown(quality + "MediumBox/MediumDis"), c.level == 3) << c.button;
        EXPECT_EQ(Shown(quality + "HighBox/HighDis"), c.level == 4) << c.button;
    }
    ASSERT_TRUE(game.Restart());
    PlayerPrefs::SetInt("NewUser", 1);
    // The running level is moved away from the stored Medium before the page opens, so the page
    // can show only one of the two and the test sees which.
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHigh, true);
    OpenSettings();
    EXPECT_TRUE(Shown(quality + "MediumBox/MediumDis")) << "the stored choice, not the running level";
    EXPECT_FALSE(Shown(quality + "HighBox/HighDis"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kHigh) << "the page only shows it";
}

TEST_F(ShippedSettings, SlidersAndSwitchesWriteTheirKeysAtOnceAndShowThemOnReopening) {
    OpenSettings();
    // Dragged to the right end, the slider stands at its maximum, which is 3.
    Drag(kOptions + "/AimSensitivity/Slider", 0.1f, 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AimSensitivity"), 3.0f);
    EXPECT_EQ(TextOf(kOptions + "/AimSensitivity/Value"), "3.00x");
    Drag(kOptions + "/MusicVolume/Slider", 0.9f, 0.5f);
    // A small tolerance, because the value comes from a position in screen pixels.
    EXPECT_NEAR(PlayerPrefs::GetFloat("MusicVolume"), 0.5f, 1e-4f);
    EXPECT_EQ(TextOf(kOptions + "/MusicVolume/Value"), "50%");
    // Each row gives a switch, its key and the value after one press. The first four start off and
    // go to 1; music and effects start on and go to 0.
    struct {
        const char* row;
        const char* key;
        int after;
    } switches[] = {{"InvertAimY", "InvertAimY", 1}, {"LeftHanded", "LeftHanded", 1},
                    {"SkipBulletCamera", "SkipBulletCamera", 1}, {"Fullscreen", "Fullscreen", 1},
                    {"Music", "MusicBool", 0}, {"Effects", "SoundBool", 0}};
    for (const auto& s : switches) {
        Press(kOptions + "/" + s.row + "/Switch");
        // The fallback of -1 keeps a key that was never written apart from a stored 0, which
        // matters for the two sound rows.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), s.after) << s.row;
        EXPECT_EQ(Shown(kOptions + "/" + s.row + "/Switch/On"), s.after == 1) << s.row;
    }
    // The stored switches reach the audio groups while frames run, so a few are stepped before
    // listening.
    StepSeconds(0.1f);
    EXPECT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Music), 0.0f) << "music off is heard";
    EXPECT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Effects), 0.0f) << "so are effects";
    Back();
    // Changed while the page is closed, so reopening has to read the store again to show 25%.
    PlayerPrefs::SetFloat("EffectsVolume", 0.25f);
    Press("Canvas/MainMenu/Settings");
    EXPECT_EQ(TextOf(kOptions + "/EffectsVolume/Value"), "25%");
    EXPECT_FLOAT_EQ(Find(kOptions + "/AimSensitivity/Slider")->GetComponent<engine::Slider>()->Value(), 3.0f);
    EXPECT_TRUE(Shown(kOptions + "/LeftHanded/Switch/On"));
    Press(kOptions + "/Music/Switch");
    StepSeconds(0.1f);
    // Switching music back on returns to the 0.5 set by the drag above, so being off did not
    // overwrite the stored volume.
    EXPECT_NEAR(engine::AudioListener::GroupVolume(engine::AudioGroup::Music), 0.5f, 1e-4f);
}

TEST_F(ShippedSettings, SoundSwitchedOffStaysOffAfterARestart) {
    OpenSettings();
    Press(kOptions + "/Effects/Switch");
    Press(kOptions + "/Music/Switch");
    ASSERT_TRUE(game.Restart());
    PlayerPrefs::SetInt("NewUser", 1);
    OpenSettings();
    // Read with -1 as the fallback, so a key lost in the restart would not pass as switched off.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundBool", -1), 0) << "the start keeps the player's choice";
    EXPECT_FALSE(Shown(kOptions + "/Effects/Switch/On"));
    EXPECT_FALSE(Shown(kOptions + "/Music/Switch/On"));
    // The switches on the page could be right while the sound still played, so the audio groups
    // are asked too.
    EXPECT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Effects), 0.0f);
    EXPECT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Music), 0.0f);
}

TEST_F(ShippedSettings, ABadStoredValueShowsTheDefaultWithOneLineAndIsLeftAsItWas) {
    // The three values are wrong in different ways: a number beyond the slider's maximum of 3, a
    // text where a whole number belongs, and a whole number where a fraction type belongs. They
    // are stored before the page first reads them.
    PlayerPrefs::SetFloat("AimSensitivity", 9.0f);
    PlayerPrefs::SetString("InvertAimY", "yes");
    PlayerPrefs::SetInt("MusicVolume", 1);
    OpenSettings();
    EXPECT_EQ(TextOf(kOptions + "/AimSensitivity/Value"), "1.00x");
    EXPECT_FALSE(Shown(kOptions + "/InvertAimY/Switch/On"));
    EXPECT_EQ(TextOf(kOptions + "/MusicVolume/Value"), "100%");
    // The default is only shown. The stored 9 stays in place.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AimSensitivity"), 9.0f);
    // One line for each of the three bad keys, told to the tear-down as well.
    expectedErrors = 3;
    // Asserted before the first line is read by index.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"AimSensitivity\""), std::string::npos) << errors[0];
}

TEST_F(ShippedSettings, RateDialogStarsChooseTheRateOrTheThankYouAnswer) {
    OpenSettings();
    Press(kPage + "/Tabs/About/AboutBtn");
    Press(kAbout + "/Rate");
    const std::string card = kRateDialog + "/Card";
    auto* dialog = Find(card)->GetComponent<RatePopUp_Vantry>();
    struct {
        const char* star;
        int stars;
        bool rate;
    } cases[] = {{"3", 4, true}, {"2", 3, false}, {"4", 5, true}, {"0", 1, false}};
    for (const auto& c : cases) {
        Press(card + "/Stars/" + c.star);
        EXPECT_EQ(dialog->selectedStars, c.stars) << c.star;
        EXPECT_EQ(Shown(card + "/RateButton"), c.rate) << c.star;
        EXPECT_EQ(Shown(card + "/ThankYouButton"), !c.rate) << c.star;
        // Stars below the chosen number are lit: for three stars these are 0, 1 and 2.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Shown(card + "/Stars/" + std::to_string(i) + "/Lit"), i < c.stars) << c.star << " star " << i;
    }
    // A star whose name is not its number does nothing but say so.
    Find(card + "/Stars/1")->SetName("Star");
    Press(card + "/Stars/Star");
    // Still the one star from the last case above, since the unreadable name changed nothing.
    EXPECT_EQ(dialog->selectedStars, 1);
    expectedErrors = 1;
    Press(card + "/ThankYouButton");
    // The thank-you answer also counts as having rated.
    EXPECT_EQ(PlayerPrefs::GetInt("ratedone"), 1);
    EXPECT_FALSE(Shown(kRateDialog));
}

TEST_F(ShippedSettings, TheRewardPopupsCloseButtonComesThreeSecondsAfterEveryShowing) {
    StepSeconds(10.5f);
    engine::GameObject* pop = Find(kRewardPop);
    for (int showing = 0; showing < 3; ++showing) {
        pop->SetActive(true);
        // Checked at 2.9 and again at 3.1 seconds, which holds the delay to three seconds from
        // both sides.
        StepSeconds(2.9f);
        EXPECT_FALSE(Shown(kRewardPop + "/Card/Close")) << "showing " << showing;
        StepSeconds(0.2f);
        EXPECT_TRUE(Shown(kRewardPop + "/Card/Close")) << "showing " << showing;
        if (showing == 1) {
            // Hidden and shown with no frame in between, at a moment when the close button is
            // already out. The button must go away again and the wait must start over.
            pop->SetActive(false);
            pop->SetActive(true);
            StepSeconds(2.9f);
            EXPECT_FALSE(Shown(kRewardPop + "/Card/Close")) << "a quick hide and show waits again";
            StepSeconds(0.2f);
            EXPECT_TRUE(Shown(kRewardPop + "/Card/Close"));
        }
        Press(kRewardPop + "/Card/Close");
        // Asks for the popup's own switch, so a hidden parent could not make this pass.
        EXPECT_FALSE(pop->ActiveSelf());
    }
}

TEST_F(ShippedSettings, ClaimingTheRewardOwnsTheRifleOnTheGunPageAndAsksForARating) {
    StepSeconds(10.5f);
    Find(kRewardPop)->SetActive(true);
    // One frame lets the popup come up before it is pressed. Claiming does not have to wait for
    // the close button.
    game.Step();
    Press(kRewardPop + "/Card/Claim");
    EXPECT_EQ(PlayerPrefs::GetInt("Marksman"), 1) << "the gun page's own key: the rifle can be chosen";
    // The unlocking is stored a second time under another key, as text and not as a number.
    EXPECT_EQ(PlayerPrefs::GetString("UnlckGuns_Sniper2"), "true");
    EXPECT_EQ(PlayerPrefs::GetInt("Selected_GunB"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockdone"), 1);
    EXPECT_TRUE(Logged("unlockedpop"));
    EXPECT_FALSE(Shown(kRewardPop));
    ASSERT_TRUE(Shown("Canvas/RatePop"));
    Press("Canvas/RatePop/Card/Stars/Star5");
    Press("Canvas/RatePop/Card/RateButton");
    EXPECT_TRUE(Logged("rating"));
    EXPECT_EQ(PlayerPrefs::GetInt("ratedone"), 1);
    EXPECT_FALSE(Shown("Canvas/RatePop"));
    // Closing the rating goes through the loading scene first, and two seconds cover that.
    StepSeconds(2.0f);
    EXPECT_EQ(UI_Handler::_instance->currentPanel->Path(), "Canvas/LevelPage") << "the rate-closing routine's way";
}

TEST_F(ShippedSettings, PopupHandlersStoreAndSayWhatTheyDo) {
    StepSeconds(10.5f);
    PopsManager* pops = PopsManager::inst;
    ASSERT_NE(pops, nullptr);
    struct {
        // Each row holds a handler, the lines it must log and the key it must store. A null key
        // means the store is not checked for that row.
        void (PopsManager::*handler)();
        std::vector<std::string> lines;
        const char* key;
        int value;
    } cases[] = {
        {&PopsManager::ShareBtn, {"share", "facebook"}, "sharedone", 1},
        {&PopsManager::sharenormal, {"WhatsappShare"}, nullptr, 0},
        {&PopsManager::Rate_Btn, {"nothanks"}, "ratedone", 1},
        {&PopsManager::nothanks, {"nothanks"}, nullptr, 0},
        {&PopsManager::watchvid, {"watchvid", "RequestRewardBasedVideo"}, nullptr, 0},
        {&PopsManager::yesbtn, {"yesbtn"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each handler, because "nothanks" is logged by two of them and an earlier
        // line would otherwise satisfy a later row.
        logs.clear();
        (pops->*c.handler)();
        game.Step();
        for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
        if (c.key) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.value) << c.key;
        }
    }
    // Taken after the handlers ran. The wait then gives the requested video time to pay, which it
    // must not do unplayed.
    const int cash = PlayerPrefs::GetInt("Cashadded");
    StepSeconds(2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), cash) << "no video played, nothing paid";
}

TEST_F(ShippedSettings, RateCloseKeepsTheLevelLocksAndLoadsTheLoadingSceneOnce) {
    StepSeconds(10.5f);
    struct {
        int unlocked;
        // The selected level is reset to 1 for each case, so the result depends on the unlocked
        // number: 1 stays at 1, and 3 moves it to 3.
        int selectedAfter;
    } cases[] = {{1, 1}, {3, 3}};
    int loadingLoads = 0;
    // The callback counts into a local variable by reference, so the id is kept and the callback
    // removed before the test returns.
    const auto id = engine::SceneManager::SceneLoaded().Add([&](engine::Scene s) { loadingLoads += s.name == "Loading"; });
    for (const auto& c : cases) {
        loadingLoads = 0;
        PlayerPrefs::SetInt("Unlocked_LevelsF", c.unlocked);
        PlayerPrefs::SetInt("Selected_LevelA", 1);
        logs.clear();
        PopsManager::inst->RateClose();
        // Short enough to find the loading scene still active; the longer wait below lets it hand
        // over to the level page.
        StepSeconds(0.2f);
        EXPECT_EQ(PlayerPrefs::GetInt("Selected_LevelA"), c.selectedAfter) << "unlocked " << c.unlocked;
        EXPECT_EQ(PlayerPrefs::GetInt("Longshot"), 1) << "the rifle it gives is owned";
        EXPECT_EQ(PlayerPrefs::GetString("UnlckGuns_Sniper3"), "true");
        EXPECT_EQ(PlayerPrefs::GetInt("Selected_Theme1"), 1);
        EXPECT_EQ(Engine().ActiveScene().name, "Loading");
        // Exactly one line, so a handler that ran twice would be noticed.
        EXPECT_EQ(std::count(logs.begin(), logs.end(), "watchvid"), 1);
        StepSeconds(2.0f);
        // Counted after the full wait, so a second load that came late would still be caught.
        EXPECT_EQ(loadingLoads, 1) << "one loading screen";
        EXPECT_EQ(UI_Handler::_instance->currentPanel->Path(), "Canvas/LevelPage");
    }
    engine::SceneManager::SceneLoaded().Remove(id);
}

}  // namespace
