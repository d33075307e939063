// The loading panel: a level scene hands over to the head-up display at once, any other scene
// keeps the loading panel for its ten seconds, and a level picked meanwhile keeps the screen.

#include "game_fixture.h"
#include "platform/anim/anim.h"
#include "platform/core/core.h"
#include "ui/menus/loading_behaviour.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Loading : public GameTest {
protected:
    // The interface up with its loading panel showing and the loading behaviour on it.
    void OpenWithLoadingPanel() {
        OpenInterface();
        ASSERT_TRUE(Shown("Canvas/LoadingPanel"));
        behaviour = Find("Canvas/LoadingPanel")->AddComponent<LoadingBehaviour>();
    }
    // The time scale outlives a single test, and one test here slows it to 0.3, so it goes back to
    // 1 before the base class takes the app down.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    // Gives "none" without a handler or a current panel, so a failed comparison prints a readable
    // word instead of following a null pointer.
    std::string Current() const {
        UI_Handler* ui = UI_Handler::_instance;
        return ui && ui->currentPanel ? ui->currentPanel->Path() : std::string("none");
    }

    LoadingBehaviour* behaviour = nullptr;
};

TEST_F(Loading, ALevelSceneGoesStraightToTheHud) {
    OpenWithLoadingPanel();
    UI_Handler::_instance->OnLevelClick(0);
    // Slowed after the click, because OnLevelClick sets the scale to 1 itself. The 1 expected
    // below therefore has to come from the scene load.
    Time::SetTimeScale(0.3f);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "TestTheme");
    EXPECT_EQ(Current(), "Canvas/GameHud");
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("OnSceneLoaded: TestTheme"));
}

TEST_F(Loading, AnyOtherSceneKeepsTheLoadingPanelTenSecondsThenShowsTheMainMenu) {
    OpenWithLoadingPanel();
    SceneManager::LoadScene("Loading");
    // The waits add up to 4.9, 5.1, 9.9 and 10.1 seconds, so the checks sit just before and just
    // after the five-second and ten-second marks.
    StepSeconds(4.9f);
    EXPECT_TRUE(behaviour->isLoading);
    StepSeconds(0.2f);
    EXPECT_FALSE(behaviour->isLoading) << "the letters stop half-way";
    StepSeconds(4.8f);
    EXPECT_EQ(Current(), "Canvas/LoadingPanel");
    StepSeconds(0.2f);
    EXPECT_EQ(Current(), "Canvas/MainMenu");
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(Loading, ALevelPickedWhileTheMenuWaitsKeepsTheHud) {
    OpenWithLoadingPanel();
    SceneManager::LoadScene("Loading");
    StepSeconds(2.0f);
    UI_Handler::_instance->OnLevelClick(0);
    // Twelve seconds after the first load, past the ten at which the main menu would have come up.
    StepSeconds(10.0f);
    EXPECT_EQ(Current(), "Canvas/GameHud");
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
}

TEST_F(Loading, LettersAnimateOneAfterAnotherWhileLoading) {
    OpenInterface();
    GameObject* panel = Find("Canvas/LoadingPanel");
    // The panel is off while the letters and the behaviour are added, so that switching it on
    // finds all three letters already in place.
    panel->SetActive(false);
    std::vector<Animator*> letters;
    for (const char* name : {"L", "O", "A"}) {
        GameObject* letter = GameObject::Create(name);
        letter->transform.SetParent(&panel->transform, false);
        letters.push_back(letter->AddComponent<Animator>());
    }
    behaviour = panel->AddComponent<LoadingBehaviour>();
    panel->SetActive(true);
    EXPECT_EQ(behaviour->letterAnimator.size(), 3u) << "letters switched on with the panel count";
    StepSeconds(0.1f);
    for (Animator* letter : letters) EXPECT_TRUE(letter->GetBool("AnimateText"));
}

}  // namespace
