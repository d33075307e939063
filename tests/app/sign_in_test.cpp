// The player's sign-in on the shipped game, started as a player starts it against the local
// services server: the login scene after the start-up until a social sign-in is kept, the
// agreements it asks for, and sign-out.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "local_server.h"
#include "platform/companion/companion.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/facebook_handler.h"
#include "services/login_handler.h"
#include "shipped_game.h"
#include "ui/menus/login_scene_calls.h"

namespace {

// Walks through sign-in as a player meets it, with the game talking to a local server. Start runs
// the game until it reaches the login scene or the interface, recording the scenes on the way; the
// tests then tick the agreements, press a button's operation and look at scene, toasts and
// preferences. A second Start in the same test restarts the same game, so what was kept on the
// first run decides where the second one lands. Which scene follows "BaseScene" is therefore the
// main evidence that a sign-in was kept or forgotten.
constexpr const char* kAuthType = "login_page_authetication_type";

class SignIn : public ::testing::Test {
protected:
    // Written before any start, so the first requests already find their documents. The published
    // version is very low, which keeps the start-up from stopping to offer an update.
    void SetUp() override {
        server.WriteData("config/CommonData.json", "{}");
        server.WriteData("config/BaseData.json", R"({"version": {"armv7": "0.0.1"}})");
        server.WriteData("social/profile.json", R"({"id": "friend-7", "name": "Ada Marksman"})");
    }

    // A start on the data folder kept by `name`, online or not; steps until the start-up has
    // handed over (to the login scene or the interface).
    void Start(bool online = true) {
        // Only a newly made game takes the online choice. With a game already there, this restarts
        // it and the argument has no effect, so a test that changes it must reset game first. A
        // failed assertion here leaves only this helper, not the test that called it.
        if (!game) game = std::make_unique<shipped_test::ShippedGame>(name_, std::nullopt, online ? server.Url("") : "", false);
        else ASSERT_TRUE(game->Restart());
        ASSERT_TRUE(game->started);
        scenes.clear();
        // Added once the game has started and before its frames run, so the list begins with
        // "BaseScene" and not with the scene the game opened on.
        listener = engine::SceneManager::SceneLoaded().Add([this](engine::Scene s) { scenes.push_back(s.name); });
        StepUntil([this] { return Scene() == "LoginScene" || Scene() == "UIScene"; });
        // The development adapter signs in against the server's fixture profile.
        if (FacebookHandler_Vantry::Instance) FacebookHandler_Vantry::Instance->developmentSignIn = true;
    }
    // The listener holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override {
        if (game) engine::SceneManager::SceneLoaded().Remove(listener);
    }

    std::string Scene() const { return game->session.Engine().ActiveScene().name; }

    void StepUntil(const std::function<bool()>& done) { game->StepUntil(done); }

    // Looked up anew on each call, since a scene change or restart replaces the object. Null where
    // the canvas has no such component, as a caller outside the login scene must expect.
    LoginSceneCalls* Calls() const {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        return canvas ? canvas->GetComponent<LoginSceneCalls>() : nullptr;
    }
    void Tick(bool privacy, bool agreement) {
        ASSERT_NE(Calls(), nullptr);
        Calls()->privacyPolicyCheckbox->SetIsOn(privacy);
        Calls()->userAgreementCheckbox->SetIsOn(agreement);
    }
    // Both agreements ticked, then the button's operation; steps until the sign-in has ended.
    void SignInWith(void (LoginSceneCalls::*button)()) {
        // Each sign-in sets both boxes itself, whatever an earlier start left ticked.
        Tick(true, true);
        (Calls()->*button)();
        // A guest, a kept social sign-in and a refused one all end in the interface, so reaching
        // it does not tell them apart; the tests check preferences and toasts for that.
        StepUntil([this] { return Scene() == "UIScene"; });
    }
    // Holds the toasts shown so far, not just the latest. It is empty when the bridge is not using
    // the desktop companion.
    std::vector<std::string> Toasts() const {
        auto* twin = dynamic_cast<engine::DesktopCompanion*>(
            VantryLibHandler_Vantry::Instance->nativeFunctionalities.get());
        return twin ? twin->ToastsShown() : std::vector<std::string>{};
    }

    // Declared before game, so it is still there while the game is being destroyed.
    testing_support::LocalServer server;
    std::unique_ptr<shipped_test::ShippedGame> game;
    std::vector<std::string> scenes;
    engine::Event<engine::Scene>::Id listener{};
    // Built from the running test's name, so tests do not share kept data.
    std::string name_ = "sign_in_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SignIn, ASocialSignInIsKeptSoLaterStartsSkipTheLoginScene) {
    Start();
    ASSERT_EQ(scenes, (std::vector<std::string>{"BaseScene", "LoginScene"}));
    std::string name;
    LoginHandler::LoadName.Add([&](std::string n) { name = n; });
    SignInWith(&LoginSceneCalls::Facebook);
    EXPECT_EQ(Scene(), "UIScene");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kAuthType, 0), 1);
    EXPECT_EQ(name, "Ada Marksman");
    // The second restart shows that a start which skips the login scene does not use up the kept
    // sign-in.
    for (int restart = 0; restart < 2; ++restart) {
        Start();
        EXPECT_EQ(scenes, (std::vector<std::string>{"BaseScene", "UIScene"})) << "restart " << restart;
    }
}

TEST_F(SignIn, AGuestMeetsTheLoginSceneAgainAtTheNextStartOnlineOrOffline) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // A new game under a longer name begins with nothing kept; without the reset, Start would
        // restart the online one and ignore the offline choice.
        game.reset();
        name_ += online ? "_on" : "_off";
        Start(online);
        SignInWith(&LoginSceneCalls::Guest);
        EXPECT_EQ(Scene(), "UIScene");
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(kAuthType)) << "a guest keeps nothing";
        Start(online);
        EXPECT_EQ(scenes, (std::vector<std::string>{"BaseScene", "LoginScene"}));
    }
}

TEST_F(SignIn, SigningOutForgetsTheSignInAndTheNameAndTheLoginSceneComesBack) {
    Start();
    SignInWith(&LoginSceneCalls::Facebook);
    // Stored by hand so that sign-out has a name to remove.
    engine::PlayerPrefs::SetString("player_name", "Ada Marksman");
    ASSERT_NE(LoginHandler::Instance, nullptr);
    LoginHandler::Instance->SignOut();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kAuthType));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_name"));
    // With the key gone, the fallback passed here is what comes back.
    EXPECT_EQ(engine::PlayerPrefs::GetString("player_name", "Guest"), "Guest");
    Start();
    EXPECT_EQ(scenes, (std::vector<std::string>{"BaseScene", "LoginScene"}));
}

TEST_F(SignIn, AnUntickedAgreementIsToastedAndNobodySignsIn) {
    struct Case {
        bool privacy, agreement;
        const char* toast;
    };
    Start();
    // With neither box ticked the privacy message is expected, so that agreement is the first one
    // checked.
    for (const Case& c : {Case{false, true, "Please Agree Privacy Policy"},
                          Case{true, false, "Please Agree User Agreement"},
                          Case{false, false, "Please Agree Privacy Policy"}}) {
        for (auto button : {&LoginSceneCalls::Guest, &LoginSceneCalls::Facebook}) {
            // Three cases with two buttons make six presses in one run, so each press is judged by
            // one toast more than before it.
            const size_t before = Toasts().size();
            Tick(c.privacy, c.agreement);
            (Calls()->*button)();
            // Leaves time for a scene change or a request that a wrongly accepted press would set
            // off.
            for (int i = 0; i < 30; ++i) game->Step();
            EXPECT_EQ(Scene(), "LoginScene");
            ASSERT_EQ(Toasts().size(), before + 1);
            EXPECT_EQ(Toasts().back(), c.toast);
        }
    }
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kAuthType));
    // The refusal comes before anything is sent: the server has seen no login request after all
    // the presses.
    EXPECT_EQ(server.Hits("/social/login"), 0);
}

TEST_F(SignIn, AgreementsGivenAreTickedAgainAtTheNextStartUntilWithdrawn) {
    auto ticked = [this] {
        return std::pair{Calls()->privacyPolicyCheckbox->IsOn(), Calls()->userAgreementCheckbox->IsOn()};
    };
    Start();
    EXPECT_EQ(ticked(), std::pair(false, false)) << "a new player ticks them first";
    SignInWith(&LoginSceneCalls::Guest);
    Start();
    ASSERT_EQ(Scene(), "LoginScene");
    EXPECT_EQ(ticked(), std::pair(true, true));
    // Pressed without ticking first; SignInWith would set the boxes and hide whether they had been
    // restored.
    Calls()->Guest();
    StepUntil([this] { return Scene() == "UIScene"; });
    EXPECT_EQ(Scene(), "UIScene") << "a returning guest goes on with one press";

    Start();
    Tick(true, false);
    // This press is refused, as one box is empty, and yet it is what records the withdrawal that
    // the next start reads.
    Calls()->Guest();
    Start();
    EXPECT_EQ(ticked(), std::pair(false, false)) << "unticking one withdrew both for later starts";
}

TEST_F(SignIn, OfflineTheSocialSignInSaysSoAndTheLoginSceneStays) {
    Start(false);
    Tick(true, true);
    Calls()->Facebook();
    for (int i = 0; i < 30; ++i) game->Step();
    EXPECT_EQ(Scene(), "LoginScene");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Network Not Available"});
}

TEST_F(SignIn, ARefusedSocialSignInIsToastedAndTheGameGoesOnUnsigned) {
    // Replaces the fixture profile before the start with one that names a token, and the sign-in
    // is then refused.
    server.WriteData("social/profile.json", R"({"token": "only-this-one", "id": "x", "name": "x"})");
    Start();
    SignInWith(&LoginSceneCalls::Facebook);
    EXPECT_EQ(Scene(), "UIScene");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Authentication Failed"});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kAuthType));
}

TEST_F(SignIn, TheAgreementLinksOpenTheirPagesAndTheLanguageButtonTheLanguagePage) {
    Start();
    std::vector<std::string> opened;
    // Takes the place of the system's way of opening pages, so the test collects the addresses and
    // no browser appears.
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Calls()->PrivacyPolicy();
    Calls()->UserAgreements();
    // Cleared before the checks, because the opener refers to the local list.
    engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{Calls()->privacyPolicyUrl, Calls()->userAgreementUrl}));
    EXPECT_FALSE(opened[0].empty());
    Calls()->OnLanguageSelectionClick();
    EXPECT_TRUE(Calls()->LanguageSelection->ActiveSelf());
}

}  // namespace
