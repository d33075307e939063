// The friends page of the shipped game, reached from the settings page's about tab, filled by
// the development adapter from the local services server's fixture friends and requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "local_server.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/facebook_handler.h"
#include "services/social/facebook_friends_handler.h"
#include "services/social/facebook_request_friends_handler.h"
#include "services/social/user_item.h"
#include "shipped_game.h"

namespace {

// Puts a developer's fixture friends and requests on a local server, runs the shipped game against
// it and checks what the friends page shows and does. SetUp fills the server before the game
// starts, and OpenFriends then walks the menus to the page and waits for it to fill. A test that
// wants other server data writes it between those two steps. Results are read from the scene by
// object path, from the handler's own row list through Items, from the captured log lines and from
// the server's hit counts.
const std::string kPage = "Canvas/FriendsPage";
const std::string kCard = kPage + "/Card";

class FriendsPage : public ::testing::Test {
protected:
    // The server's files are in place before the game is built, because the game is handed the
    // server's address as it starts. The log sink comes last, so lines logged during construction
    // are in neither list.
    void SetUp() override {
        server.WriteData("config/CommonData.json", "{}");
        server.WriteData("config/BaseData.json", R"({"version": {"armv7": "0.0.1"}})");
        // The server's own fixture data, as a developer runs it.
        for (const auto& file : std::filesystem::directory_iterator(SOCIAL_FIXTURES)) {
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            server.WriteData("social/" + file.path().filename().string(), bytes.str());
        }
        game = std::make_unique<shipped_test::ShippedGame>(
            "friends_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()), std::nullopt,
            server.Url(""));
        ASSERT_TRUE(game->started);
        engine::PlayerPrefs::SetInt("NewUser", 1);
        engine::PlayerPrefs::SetInt("welcomeDone", 1);
        engine::Debug::SetSink([this](bool isError, std::string_view line) { (isError ? errors : logs).emplace_back(line); });
    }
    // The sink holds this fixture and writes to logs and errors, which are destroyed before game.
    // Taking it off here keeps a line logged while the game shuts down from reaching dead vectors.
    void TearDown() override { engine::Debug::SetSink(nullptr); }

    engine::GameObject* Find(const std::string& path) { return game->session.Engine().FindByPath(path); }
    template <class T>
    T* Get(const std::string& path) {
        // Null means either that the path finds nothing or that the object lacks the component.
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    ::testing::AssertionResult Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        if (!go) return ::testing::AssertionFailure() << "no " << path;
        const engine::UiClickResult r = engine::EventSystem::Click(*go);
        // A frame runs even when the click was refused, so the effects of a press can be checked
        // straight after it. Refusal comes back as a result, not as a failed assertion, which lets
        // a test expect it.
        game->Step();
        if (r.Ok()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << r.Describe();
    }
    void StepSeconds(float seconds) {
        // Adding a half before the cut rounds to the nearest step count. With a dt of 0.02, 0.1
        // seconds gives about 5.5 and so 5 steps; without the half, a quotient just under 5 would
        // give 4.
        for (int i = 0; i < static_cast<int>(seconds / game->options.dt + 0.5f); ++i) game->Step();
    }
    void StepUntil(const std::function<bool()>& done) { game->StepUntil(done); }
    int Logged(const std::vector<std::string>& lines, const std::string& part) const {
        // Counts lines, not occurrences, and matches any substring: "req-2" would also match a
        // line about "req-20".
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    // From the main menu through the settings page's about tab to the friends page; with the
    // development adapter on, steps until the rows and their pictures have come.
    void OpenFriends(bool development = true) {
        // The button may exist while a parent still hides it, so the wait is for the whole chain
        // above it to be active.
        StepUntil([this] {
            engine::GameObject* settings = Find("Canvas/MainMenu/Settings");
            return settings && settings->ActiveInHierarchy();
        });
        ASSERT_NE(FacebookHandler_Vantry::Instance, nullptr);
        // Set before the page is opened, so the page already finds the chosen adapter when it asks
        // for friends.
        FacebookHandler_Vantry::Instance->developmentSignIn = development;
        ASSERT_TRUE(Press("Canvas/MainMenu/Settings"));
        ASSERT_TRUE(Press("Canvas/SettingsPage/Tabs/About/AboutBtn"));
        ASSERT_TRUE(Press("Canvas/SettingsPage/AboutPage/Friends"));
        ASSERT_TRUE(Find(kPage)->ActiveInHierarchy());
        // With no rows to wait for, a fixed two seconds gives an unwanted request time to reach
        // the server and be counted.
        if (!development) return StepSeconds(2.0f);
        // Three pictures are expected, not four, since friend-dev's fails. Waiting for its error
        // line too means that failure is already logged when the tests count it.
        StepUntil([this] {
            return Items().size() == 4 && std::count_if(Items().begin(), Items().end(), [](const auto& item) {
                       return item && item->PlayerProfilePic;
                   }) == 3 && Logged(errors, "id=friend-dev") > 0;
        });
        ASSERT_EQ(Items().size(), 4u);
    }
    // Returns a reference to the live list, so begin and end taken from two calls belong to the
    // same vector. The static empty one stands in until the handler exists.
    const std::vector<engine::Ref<UserItem>>& Items() const {
        static const std::vector<engine::Ref<UserItem>> none;
        return FacebookFriendsHandler::Instance ? FacebookFriendsHandler::Instance->items : none;
    }
    std::string RowPath(int i) const { return kCard + "/ScrollView/Content/Item" + std::to_string(i); }

    // Declared before game and therefore destroyed after it, so the server outlives the game that
    // talks to it.
    testing_support::LocalServer server;
    std::unique_ptr<shipped_test::ShippedGame> game;
    std::vector<std::string> logs, errors;
};

TEST_F(FriendsPage, RowsShowTheFixtureFriendsWithTheirRequestButtons) {
    OpenFriends();
    struct Row {
        const char* id;
        const char* name;
        bool send, receive;
    };
    // In the expected row order. The four friends cover the four combinations of the two buttons,
    // so a mix-up of send and receive shows on Ana or Ben.
    const Row rows[] = {{"friend-ana", "Ana Ridge", true, false},
                        {"friend-ben", "Ben Holloway", false, true},
                        {"friend-cleo", "Cleo Marsh", true, true},
                        {"friend-dev", "Devin Stone", false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].id);
        UserItem* item = Get<UserItem>(RowPath(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->userID, rows[i].id);
        EXPECT_EQ(item->itemIndex, i);
        EXPECT_EQ(item->Name->text, rows[i].name);
        EXPECT_EQ(item->SendButton->interactable, rows[i].send) << "send answers a friend's asks";
        EXPECT_EQ(item->ReceiveButton->interactable, rows[i].receive) << "receive takes a friend's gives";
        EXPECT_TRUE(item->gameObject().ActiveInHierarchy());
    }
    EXPECT_FALSE(Find(kCard + "/LoginButton")->ActiveSelf());
    EXPECT_TRUE(Find(kCard + "/RequestButton")->ActiveSelf());
    EXPECT_TRUE(Get<engine::Toggle>(kCard + "/SelectAll/Box")->interactable);
    EXPECT_TRUE(Get<engine::Button>(kCard + "/AskSelected")->interactable);
    EXPECT_FALSE(Find(kPage + "/ItemTemplate")->ActiveSelf()) << "the template itself is never a row";
}

TEST_F(FriendsPage, APictureThatIsNotThereLeavesThePlaceholderWithOneLine) {
    OpenFriends();
    // The picture on screen must be the very one that was loaded for the row, not merely some
    // picture.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Items()[i]->ProfilePicture->picture, Items()[i]->PlayerProfilePic) << i;
    UserItem* devin = Items()[3].Get();
    EXPECT_EQ(devin->ProfilePicture->picture, nullptr);
    EXPECT_EQ(devin->ProfilePicture->sprite, "target");
    EXPECT_EQ(Logged(errors, "id=friend-dev"), 1);
    // Together with the count above, this shows that the one line about this friend is the one
    // with the status, with no second message or repeat.
    EXPECT_EQ(Logged(errors, "id=friend-dev: status 404"), 1);
}

TEST_F(FriendsPage, SelectAllTicksEveryRowAndClearingItEmptiesTheSelection) {
    OpenFriends();
    FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Press(kCard + "/SelectAll/Box"));
    EXPECT_EQ(page->selectedFriends,
              (std::vector<std::string>{"friend-ana", "friend-ben", "friend-cleo", "friend-dev"}));
    for (const auto& item : Items()) EXPECT_TRUE(item->checkBox->IsOn()) << item->userID;
    // Unticking a single row takes out that friend alone and keeps the others in row order.
    ASSERT_TRUE(Press(RowPath(1) + "/Box"));
    EXPECT_EQ(page->selectedFriends, (std::vector<std::string>{"friend-ana", "friend-cleo", "friend-dev"}));
    // The box is pressed again with three rows still ticked. It must clear those three, not add
    // friend-ben back.
    ASSERT_TRUE(Press(kCard + "/SelectAll/Box"));
    EXPECT_TRUE(page->selectedFriends.empty());
    for (const auto& item : Items()) EXPECT_FALSE(item->checkBox->IsOn()) << item->userID;
}

TEST_F(FriendsPage, ReceivingTakesAFriendsGivesOnce) {
    OpenFriends();
    const std::string receive = RowPath(1) + "/ReceiveButton";
    ASSERT_TRUE(Press(receive));
    EXPECT_FALSE(Get<engine::Button>(receive)->interactable);
    // One press takes both gives of friend-ben, req-2 and req-3.
    EXPECT_EQ(Logged(logs, "req-2"), 1);
    EXPECT_EQ(Logged(logs, "req-3"), 1);
    EXPECT_EQ(Logged(logs, "req-5"), 0) << "another friend's give stays";
    EXPECT_FALSE(Press(receive)) << "a spent receive button no longer answers";
    // The refused press still ran a frame, so an unchanged count shows that the give was not taken
    // a second time.
    EXPECT_EQ(Logged(logs, "req-2"), 1);
}

TEST_F(FriendsPage, AMalformedRequestListIsNamedAndTheFriendsStillCome) {
    // Replaces the good list SetUp wrote, before the page asks for it. The text ends inside the
    // array, so it cannot be parsed.
    server.WriteData("social/requests.json", R"({"data": [)");
    OpenFriends();
    EXPECT_EQ(Logged(errors, "/social/requests: "), 1);
    for (const auto& item : Items()) {
        // Without requests there is nothing to answer or take, so even friend-cleo, who has both
        // buttons on with the good list, has both off.
        EXPECT_FALSE(item->SendButton->interactable) << item->userID;
        EXPECT_FALSE(item->ReceiveButton->interactable) << item->userID;
    }
}

TEST_F(FriendsPage, TheShippedAdapterAsksForNoFriends) {
    OpenFriends(false);
    // Items is also empty when no handler exists, so the hit counts below are what show that
    // nothing was asked of the server.
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(server.Hits("/social/friends"), 0);
    EXPECT_EQ(server.Hits("/social/requests"), 0);
    EXPECT_FALSE(Get<engine::Button>(kCard + "/AskSelected")->interactable);
}

TEST_F(FriendsPage, TheBackKeyClosesThePageAndLeavesTheSettingsPage) {
    OpenFriends(false);
    engine::ScriptedInput keys(game->session.Engine().GetOrAddModule<engine::InputModule>());
    keys.Key(engine::KeyCode::Escape);
    StepSeconds(0.1f);
    // One key press may close just the top page; the settings page under it must still be showing.
    EXPECT_FALSE(Find(kPage)->ActiveSelf());
    EXPECT_TRUE(Find("Canvas/SettingsPage")->ActiveInHierarchy());
}

}  // namespace
