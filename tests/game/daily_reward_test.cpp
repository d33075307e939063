// The daily coin against the local time service: ready at once the first time, counting down
// after a claim, ready again on a later service day (across a month and a year) or when the
// countdown has run out, and unmoved by answers that are no time, a missing page or a server
// that never answers.

#include <chrono>
#include <string>
#include <thread>

#include "game/progression/daily_reward.h"
#include "game/progression/spin.h"
#include "game/progression/time_manager.h"
#include "game_fixture.h"
#include "local_server.h"
#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "services/services_address.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Daily : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ServicesAddress::override_ = server.Url("");
        GameObject* clock = GameObject::Create("TimeManager");
        manager = clock->AddComponent<TimeManager>();
        manager->requestTimeout = 1.0f;
    }
    void TearDown() override {
        ServicesAddress::override_.clear();
        GameTest::TearDown();
    }
    // The wheel and its daily reward as a menu load makes them, then the start check.
    DailyReward& MenuLoad(int hours = 1) {
        if (reward) Component::Destroy(&reward->gameObject());
        if (wheel) Component::Destroy(&wheel->gameObject());
        Step();
        wheel = GameObject::Create("Wheel")->AddComponent<Spin>();
        wheel->CurrentCoinsAmount = 0;
        GameObject* go = GameObject::Create("Daily");
        reward = go->AddComponent<DailyReward>();
        reward->spin.Reset(wheel);
        reward->hours = hours;
        reward->timerButton.Reset(go->AddComponent<Button>());
        reward->Onstartcheck();
        Settle();
        return *reward;
    }
    // Steps real frames until the time service has answered (bounded past its timeout), and a
    // few more for the answer to be read.
    void Settle() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        do {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Http::Pending() > 0 && std::chrono::steady_clock::now() < give_up);
        Step(3);
    }
    void Claim(const std::string& at) {
        server.SetClock(at);
        reward->rewardClicked();
        Settle();
    }
    bool Ready() const { return reward->timerButton->interactable; }

    testing_support::LocalServer server;
    TimeManager* manager = nullptr;
    Spin* wheel = nullptr;
    DailyReward* reward = nullptr;
};

TEST_F(Daily, IsReadyAtOnceTheFirstTimeAndPaysOneCoinOnceAcrossMenuLoads) {
    MenuLoad();
    EXPECT_TRUE(Ready());
    EXPECT_EQ(wheel->CurrentCoinsAmount, 1);
    MenuLoad();
    EXPECT_TRUE(Ready());
    EXPECT_EQ(wheel->CurrentCoinsAmount, 0) << "the coin of this ready spell was paid already";
}

TEST_F(Daily, AClaimCountsDownAgainstTheServicesTimeAndIsHalfWayAfterHalfTheTime) {
    MenuLoad();
    Claim("17-12-2026#10:00:00");
    EXPECT_FALSE(Ready());
    EXPECT_EQ(PlayerPrefs::GetString("_timer"), "10:00:00");
    server.SetClock("17-12-2026#10:30:00");
    MenuLoad();
    EXPECT_FALSE(Ready());
    EXPECT_NEAR(reward->_value, 0.5f, 0.01f);
    server.SetClock("17-12-2026#11:00:01");
    MenuLoad();
    EXPECT_TRUE(Ready()) << "the countdown has run out";
    EXPECT_EQ(wheel->CurrentCoinsAmount, 1);
}

TEST_F(Daily, ALaterServiceDayMakesItReadyAcrossAMonthAndAYear) {
    struct Case {
        const char* claimed;
        const char* next;
    };
    for (const Case& c : {Case{"31-01-2026#23:00:00", "01-02-2026#01:00:00"},
                          Case{"31-12-2026#23:00:00", "01-01-2027#00:30:00"}}) {
        MenuLoad(24);
        Claim(c.claimed);
        server.SetClock(c.next);
        MenuLoad(24);
        EXPECT_TRUE(Ready()) << c.claimed << " then " << c.next;
    }
}

TEST_F(Daily, AClockMovedBackCountsAsNoTimePassed) {
    MenuLoad();
    Claim("17-12-2026#10:00:00");
    server.SetClock("17-12-2026#09:00:00");
    MenuLoad();
    EXPECT_FALSE(Ready());
    EXPECT_NEAR(reward->_value, 1.0f, 0.01f) << "a full countdown, less the frames since";
}

TEST_F(Daily, AnAnswerThatIsNoTimeAMissingPageOrNoAnswerStoresNothing) {
    MenuLoad();
    Claim("17-12-2026#10:00:00");
    server.SetClock("18-12-2026#10:00:00");
    struct Case {
        const char* name;
        const char* url;
        const char* fault;
    };
    for (const Case& c : {Case{"html", "/dailytime.php", "wrong_content"}, Case{"missing", "/no_such_page", "none"},
                          Case{"hang", "/dailytime.php", "hang"}}) {
        manager->_url = c.url;
        server.SetFault("/dailytime.php", c.fault);
        MenuLoad();
        EXPECT_FALSE(Ready()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("_timer"), "10:00:00") << c.name;
        EXPECT_EQ(wheel->CurrentCoinsAmount, 0) << c.name;
    }
    server.SetFault("/dailytime.php", "none");
    manager->_url = "/dailytime.php";
    MenuLoad();
    EXPECT_TRUE(Ready()) << "a good answer on the next day";
    expectedErrors = errors.size();  // the ignored answer's line
}

TEST_F(Daily, ACountdownOfNoLengthIsReadyWithoutDividingByZero) {
    MenuLoad(0);
    Claim("17-12-2026#10:00:00");
    EXPECT_TRUE(Ready());
    EXPECT_FLOAT_EQ(reward->_value, 0.0f);
}

}  // namespace
