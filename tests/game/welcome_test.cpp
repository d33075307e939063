// The welcome card: it grants its starting bonus once, and stays hidden once answered, also
// after the game is started again.

#include "game/progression/welcome_pop.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Welcome : public GameTest {
protected:
    // The card under its page, as the main menu holds it.
    welcome_Pop& Make() {
        page = GameObject::Create("Welcome");
        GameObject* card = GameObject::Create("Card");
        card->transform.SetParent(&page->transform, false);
        card->transform.SetLocalScale({0, 0, 1});
        GameObject* button = GameObject::Create("Continue");
        button->transform.SetParent(&card->transform, false);
        button->transform.SetLocalScale({0, 0, 1});
        welcome_Pop* pop = card->AddComponent<welcome_Pop>();
        pop->panel.Reset(page);
        pop->continue_Btn.Reset(button);
        return *pop;
    }
    GameObject* page = nullptr;
};

TEST_F(Welcome, GrowsInThenGrantsTheBonusOnceAndStaysAnsweredAcrossARestart) {
    welcome_Pop& pop = Make();
    StepSeconds(2.0f);
    EXPECT_TRUE(page->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(pop.transform().LocalScale().x, 1.0f) << "the card has grown in";
    EXPECT_FLOAT_EQ(pop.continue_Btn->transform.LocalScale().x, 1.0f) << "and its button a second later";

    pop.continueBtn();
    pop.continueBtn();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), welcome_Pop::kWelcomeBonus);
    EXPECT_FALSE(page->ActiveInHierarchy());

    RestartApp();
    Make();
    Step();
    EXPECT_FALSE(page->ActiveInHierarchy()) << "an answered card stays hidden";
    EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreF"), welcome_Pop::kWelcomeBonus);
}

}  // namespace
