// The spin wheel: the stop angles and their prizes, a turn's length and payment, what refuses a
// turn, the last coins short of the cost, and the video that pays one coin.

#include <string>

#include "game/progression/spin.h"
#include "game_fixture.h"
#include "platform/prefs/prefs.h"
#include "services/ad_manager.h"

using namespace engine;
using game_test::GameTest;

namespace {

// A wheel of its own over the test interface, whose spin panel never wakes.
class Wheel : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        OpenInterface();
        root = GameObject::Create("TestWheel");
        root->SetActive(false);
        spin = root->AddComponent<Spin>();
        circle = GameObject::Create("Circle", &root->transform);
        spin->Circle.Reset(circle);
        popup = GameObject::Create("RewardPopup", &root->transform);
        popup->SetActive(false);
        spin->spinrewardpopup.Reset(popup);
        spin->CurrentCoinsText.Reset(TextObject("Coins"));
        spin->cashearned.Reset(TextObject("Cash"));
        close = GameObject::Create("CloseButton", &root->transform);
        close->AddComponent<Button>();
        close->SetActive(false);
        spin->closeobject.Reset(close);
        collect = GameObject::Create("NoThanks", &popup->transform)->AddComponent<Button>();
        spin->nothanks.Reset(collect);
        root->SetActive(true);
        ASSERT_EQ(Spin::instance, spin);
    }

    Text* TextObject(const char* name) {
        return GameObject::Create(name, &root->transform)->AddComponent<Text>();
    }

    // The stop the running turn heads for, as one of the wheel's five angles.
    float PickedStop() const { return -spin->_finalAngle - Spin::kFullTurns; }

    GameObject* root = nullptr;
    GameObject* circle = nullptr;
    GameObject* popup = nullptr;
    GameObject* close = nullptr;
    Button* collect = nullptr;
    Spin* spin = nullptr;
};

TEST(SpinPrizes, EachStopAngleReducesToItsSectorAndPaysItsPrize) {
    struct Case {
        float angle;
        float reduced;
        int prize;
    };
    const Case cases[] = {
        // The five stops, five full turns past the sector.
        {-1810, -10, 100}, {-1860, -60, 300}, {-1920, -120, 100}, {-1980, -180, 900}, {-2040, -240, 300},
        // Sectors of the face the stops never reach, and an angle of none.
        {-1800, 0, 1000}, {-90, -90, 700}, {-630, -270, 500}, {-45, -45, 300},
        // A positive angle keeps its sign.
        {370, 10, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(Spin::ReducedAngle(c.angle), c.reduced);
        EXPECT_EQ(Spin::PrizeAt(Spin::ReducedAngle(c.angle)), c.prize);
    }
}

TEST_F(Wheel, ATurnTakesFiveSecondsStopsOnItsAngleAndPaysIntoTheWallet) {
    UI_Handler::_instance->mi_TotalGainCash = 500;
    PlayerPrefs::SetInt("Cashadded", 500);
    spin->TurnWheel();
    ASSERT_TRUE(spin->_isStarted);
    const float stop = PickedStop();
    const int prize = Spin::PrizeAt(-stop);
    EXPECT_TRUE(prize == 100 || prize == 300 || prize == 900) << prize;
    EXPECT_EQ(spin->CurrentCoinsAmount, 700);

    Step();
    int shown = std::stoi(spin->CurrentCoinsText->text);
    EXPECT_LT(shown, 1000) << "the balance counts down to what is left";
    EXPECT_GT(shown, 700);
    StepSeconds(0.6f);
    EXPECT_EQ(spin->CurrentCoinsText->text, "700");

    StepSeconds(4.3f);
    EXPECT_TRUE(spin->_isStarted) << "still turning just before five seconds";
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 500);
    StepSeconds(0.2f);
    EXPECT_FALSE(spin->_isStarted);
    EXPECT_EQ(PlayerPrefs::GetInt("Cashadded"), 500 + prize);
    EXPECT_EQ(UI_Handler::_instance->mi_TotalGainCash, 500 + prize);
    EXPECT_EQ(spin->cashearned->text, std::to_string(prize));
    EXPECT_NEAR(circle->transform.LocalEulerAngles().z, 360 - stop, 0.01f) << "exactly on the stop";
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(collect->interactable) << "locked while the wheel turned";

    StepSeconds(1.1f);
    EXPECT_TRUE(popup->ActiveSelf()) << "the reward a second after the stop";
    EXPECT_TRUE(collect->interactable) << "the popup can be closed";
    spin->OnClickCloseSpinOpoup();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_NEAR(circle->transform.LocalEulerAngles().z, 0, 0.01f);

    EXPECT_EQ(spin->_startAngle, 0) << "the next turn starts from the face at rest";
}

TEST_F(Wheel, ATurnCannotStartWhileOneRuns) {
    spin->TurnWheel();
    const float target = spin->_finalAngle;
    StepSeconds(1);
    spin->TurnWheel();
    EXPECT_EQ(spin->CurrentCoinsAmount, 700) << "charged once";
    EXPECT_EQ(spin->_finalAngle, target);
    EXPECT_GT(spin->_currentLerpRotationTime, 0.9f) << "the running turn was not restarted";
}

TEST_F(Wheel, CoinsShortOfTheCostBuyOneLastTurnAndLeaveNothingOwed) {
    struct Case {
        int balance;
        int left;
    };
    for (const Case& c : {Case{300, 0}, Case{299, 0}, Case{1, 0}, Case{301, 1}, Case{1000, 700}}) {
        SCOPED_TRACE(c.balance);
        StepSeconds(6);
        spin->CurrentCoinsAmount = c.balance;
        spin->TurnWheel();
        EXPECT_TRUE(spin->_isStarted);
        EXPECT_EQ(spin->CurrentCoinsAmount, c.left);
    }
}

TEST_F(Wheel, WithNoCoinsTheTurnAsksForAVideoWhichPaysOneCoinOnce) {
    spin->CurrentCoinsAmount = 0;
    ADManager* ads = ADManager::Instance();
    ASSERT_NE(ads, nullptr);

    // No advert network yet: the video is unavailable and pays nothing, ever.
    logs.clear();
    spin->TurnWheel();
    EXPECT_FALSE(spin->_isStarted);
    EXPECT_EQ(CountLogged("RequestRewardBasedVideo"), 1);
    ads->HandleUserEarnedReward();
    EXPECT_EQ(spin->CurrentCoinsAmount, 0);

    // A loaded video pays its one coin when watched, and only once.
    ads->HandleRewardedAdLoaded();
    spin->TurnWheel();
    EXPECT_EQ(spin->CurrentCoinsAmount, 0) << "nothing before the video is watched";
    ads->HandleUserEarnedReward();
    ads->HandleUserEarnedReward();
    EXPECT_EQ(spin->CurrentCoinsAmount, 1);

    // That coin is one whole turn.
    spin->TurnWheel();
    EXPECT_TRUE(spin->_isStarted);
    EXPECT_EQ(spin->CurrentCoinsAmount, 0);
}

TEST_F(Wheel, TheCloseButtonShowsThreeSecondsAfterTheWheelOpens) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        StepSeconds(2.9f);
        EXPECT_FALSE(close->ActiveSelf());
        StepSeconds(0.2f);
        EXPECT_TRUE(close->ActiveSelf());
        root->SetActive(false);
        EXPECT_FALSE(close->ActiveSelf()) << "hidden with the wheel";
        root->SetActive(true);
    }
}

}  // namespace
