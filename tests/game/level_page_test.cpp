// The level page on a small strip of seven buttons, the sixth a bonus level: locks, stars and
// the bonus highlight from what the store holds.

#include <string>
#include <vector>

#include "game/progression/level_selection.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr int kButtons = 7;
constexpr int kBonus = 5;

class LevelPage : public GameTest {
protected:
    // Builds the strip and runs one frame, in which the page reads the store, so preferences must
    // be set before the call. `totalLevels` is what the page believes it has and may differ from
    // the seven buttons really made. The order of the children matters: Label is child 0 and Lock
    // is child 1.
    void Build(int totalLevels = kButtons) {
        OpenInterface();
        GameObject* strip = app->CreateObject("TestStrip");
        page = strip->AddComponent<LevelSelection>();
        page->totalLevels = totalLevels;
        for (int i = 0; i < kButtons; ++i) {
            GameObject* slot = app->CreateObject("Slot" + std::to_string(i), &strip->transform);
            GameObject* b = app->CreateObject("Level", &slot->transform);
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            auto* info = b->AddComponent<Levelinfo>();
            info->levelindex = i;
            info->isbonuslevel = i == kBonus;
            app->CreateObject("Label", &b->transform)->AddComponent<Text>();
            app->CreateObject("Lock", &b->transform);
            GameObject* stars = app->CreateObject("Stars", &b->transform);
            for (int s = 0; s < 3; ++s)
                info->starscored.emplace_back(
                    app->CreateObject("Star" + std::to_string(s), &stars->transform)->AddComponent<Image>());
            // Only the bonus button gets a highlight, which is why RayShown looks at that button
            // alone.
            if (info->isbonuslevel) info->rayobject.Reset(app->CreateObject("Ray", &b->transform)->AddComponent<Image>());
            page->allLevels.emplace_back(b);
        }
        Step();
    }
    GameObject& ButtonAt(int i) const { return *page->allLevels[i]; }
    Levelinfo& InfoAt(int i) const { return *page->InfoAt(i); }
    bool Open(int i) const { return ButtonAt(i).GetComponent<Button>()->interactable; }
    // Child 1 is the lock, because Build creates it straight after the label.
    bool LockShown(int i) const { return ButtonAt(i).transform.GetChild(1)->gameObject().ActiveSelf(); }
    // Adds one for each star object whose own active flag is set, whatever the state of its
    // parents.
    int StarsShown(int i) const {
        int n = 0;
        for (const auto& s : InfoAt(i).starscored) n += s->gameObject().ActiveSelf();
        return n;
    }
    bool RayShown() const { return InfoAt(kBonus).rayobject->gameObject().ActiveSelf(); }

    LevelSelection* page = nullptr;
};

// Having no stored count acts as a count of 0, which opens button 0. The bonus level gets a second
// key, "LevelBonus Level5", next to its ordinary "Level5".
TEST_F(LevelPage, NoStoredProgressOpensOnlyTheFirstLevelAndCreatesEveryKey) {
    Build();
    for (int i = 0; i < kButtons; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Open(i), i == 0);
        EXPECT_EQ(LockShown(i), i != 0);
        EXPECT_EQ(InfoAt(i).levelindex, i);
        EXPECT_EQ(InfoAt(i).levelSelection.Get(), page);
        EXPECT_TRUE(PlayerPrefs::HasKey("Level" + std::to_string(i)));
        EXPECT_EQ(StarsShown(i), 0);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("LevelBonus Level5"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("LevelScroll", -1.0f), 0.0f);
    EXPECT_TRUE(Logged("Levels to Unlock:0"));
}

// A count of n opens the buttons 0 to n, so 3 opens four of them. The bonus button needs the count
// to reach 5 and its played flag to be 0. With count 6 and the flag set it is closed, yet its lock
// is hidden and its highlight is gone.
TEST_F(LevelPage, LocksFollowTheUnlockedCountAndABonusLevelPlaysOnce) {
    struct Case {
        const char* what;
        int unlocked;
        int bonusPlayed;
        std::vector<bool> open;
        bool bonusLock;
        bool ray;
    };
    const std::vector<Case> cases = {
        {"one level done", 1, 0, {1, 1, 0, 0, 0, 0, 0}, true, true},
        {"bonus not reached keeps its highlight", 3, 0, {1, 1, 1, 1, 0, 0, 0}, true, true},
        {"bonus reached", 5, 0, {1, 1, 1, 1, 1, 1, 0}, false, true},
        {"bonus played", 6, 1, {1, 1, 1, 1, 1, 0, 1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        PlayerPrefs::SetInt("Unlocked_LevelsF", c.unlocked);
        PlayerPrefs::SetInt("LevelBonus Level5", c.bonusPlayed);
        Build();
        for (int i = 0; i < kButtons; ++i) EXPECT_EQ(Open(i), c.open[i]) << "button " << i;
        EXPECT_EQ(LockShown(kBonus), c.bonusLock);
        EXPECT_EQ(RayShown(), c.ray);
        EXPECT_EQ(page->unlockedlvels, c.unlocked);
    }
}

// 29 is beyond the seven levels, and the page then touches neither buttons nor locks. Build leaves
// both switched on, so an open button with a visible lock is the untouched state.
TEST_F(LevelPage, ACountAboveTheStripLeavesEveryButtonAsItWas) {
    PlayerPrefs::SetInt("Unlocked_LevelsF", 29);
    Build();
    for (int i = 0; i < kButtons; ++i) {
        EXPECT_TRUE(Open(i));
        EXPECT_TRUE(LockShown(i)) << "the scene's look stays";
    }
}

TEST_F(LevelPage, AStripShorterThanItsCountHandlesTheButtonsItHas) {
    PlayerPrefs::SetInt("Unlocked_LevelsF", 9);
    // The page is told of ten levels, so the count 9 is in range and the lock check does run. It
    // has to stop after button 6; the hidden lock there shows that the check got that far.
    Build(10);
    for (int i = 0; i < kButtons; ++i) EXPECT_TRUE(Open(i)) << "button " << i;
    EXPECT_FALSE(LockShown(6));
}

// Stored values outside 0 to 3 are clamped for display: 7 shows three stars and -2 shows none.
TEST_F(LevelPage, EachButtonShowsItsStoredStarsClampedToThree) {
    PlayerPrefs::SetInt("Unlocked_LevelsF", 4);
    const std::vector<std::pair<int, int>> stored = {{0, 3}, {1, 2}, {2, 0}, {3, 7}, {4, -2}};
    for (auto [level, stars] : stored) PlayerPrefs::SetInt("Level" + std::to_string(level), stars);
    Build();
    // The lock check alone switches on all three stars of an open level, so level 1 shows 3
    // although 2 are stored. The next frame brings the display back to the stored value.
    page->LevelsLockCheck();
    EXPECT_EQ(StarsShown(1), 3) << "the lock check shows every star of an open level";
    Step();
    const int expected[] = {3, 2, 0, 3, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StarsShown(i), expected[i]) << "level " << i;
    // A star count the results screen writes shows on the next frame.
    PlayerPrefs::SetInt("Level2", 1);
    Step();
    EXPECT_EQ(StarsShown(2), 1);
}

// The reset is called through one button but also clears the wallet and the unlocked count, both
// in the live UI_Handler and in the store. The default of -1 tells a key written as 0 from a key
// that is gone.
TEST_F(LevelPage, ResetClearsTheWalletTheCountAndTheLevelsStarsButNotBonusFlags) {
    PlayerPrefs::SetInt("Unlocked_LevelsF", 6);
    PlayerPrefs::SetInt("LevelBonus Level5", 1);
    PlayerPrefs::SetInt("Level2", 3);
    PlayerPrefs::SetInt("Cashadded", 900);
    Build();
    InfoAt(2).Resetlevels();
    EXPECT_EQ(UI_Handler::_instance->TotalCash(), 0);
    EXPECT_EQ(UI_Handler::_instance->mi_UnlockedLevels, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_LevelsF", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level2", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelBonus Level5"), 1);
}

}  // namespace
