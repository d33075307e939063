// The friends page's state from the social network's lists: requests grouped by sender and
// kind, unusable requests dropped as they are read, and the player's selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "services/social/facebook_request_friends_handler.h"
#include "services/social/social_records.h"

using services_test::BridgeTest;

namespace {

// One request for each way of being read. From f1 come an ask, a give and two without a kind, one
// as empty text and one as null. r6 and r7 have no sender, and r8 and r9 have a sender but an
// unusable kind.
constexpr const char* kRequests = R"({"data": [
    {"id": "r1", "data": "ask",  "from": {"id": "f1", "name": "Ana"}},
    {"id": "r2", "data": "give", "from": {"id": "f1", "name": "Ana"}},
    {"id": "r3", "data": "",     "from": {"id": "f1", "name": "Ana"}},
    {"id": "r4", "data": null,   "from": {"id": "f1", "name": "Ana"}},
    {"id": "r5", "data": "ask",  "from": {"id": "f2", "name": "Ben"}},
    {"id": "r6", "data": "ask"},
    {"id": "r7", "data": "give", "from": null},
    {"id": "r8", "data": "poke", "from": {"id": "f3"}},
    {"id": "r9", "data": 4,      "from": {"id": "f3"}}
]})";

class FriendRequests : public BridgeTest {
protected:
    // The base has to set up first, because the page is created on its app. The object holds the
    // component, so the test does not delete it.
    void SetUp() override {
        BridgeTest::SetUp();
        page = app->CreateObject("FriendsPage")->AddComponent<FacebookRequestFriendsHandler>();
    }
    FacebookRequestFriendsHandler* page = nullptr;
};

// Reading drops and logs the unusable requests, then the page groups what is left. Both requests
// from f3 are dropped, so f3 gets no entry and two senders remain.
TEST_F(FriendRequests, RequestsAreGroupedBySenderAndKind) {
    AppRequests requests;
    std::string why;
    ASSERT_TRUE(ReadAppRequests(kRequests, "requests.json", requests, why)) << why;
    page->DivideAppRequestByFriend(requests);
    ASSERT_EQ(page->AppRequestsByFriend.size(), 2u) << "no entry for a sender that is missing or whose request is unusable";
    const AppRequestsAskGet& ana = page->AppRequestsByFriend.at("f1");
    EXPECT_EQ(ana.asks.size(), 1u);
    EXPECT_EQ(ana.gives.size(), 1u);
    EXPECT_EQ(ana.empty.size(), 2u);
    EXPECT_EQ(page->AppRequestsByFriend.at("f2").asks.size(), 1u);
    // Requests are numbered from 0 in these lines, so "request 5" is r6. Whole lines are compared,
    // and each must appear exactly once.
    for (const char* dropped : {"request 5: no sender", "request 6: no sender", "request 7: unknown kind 'poke'",
                                "request 8: its kind is not text"})
        EXPECT_EQ(std::count(errors.begin(), errors.end(), std::string("requests.json: ") + dropped + "; dropped"), 1)
            << dropped;
    errors.clear();
}

TEST_F(FriendRequests, ADocumentThatIsNoListIsNamedAndRefused) {
    // Broken JSON, a list where an object is needed, and an object whose data is not a list.
    for (const char* text : {"{", "[]", R"({"data": 3})"}) {
        SCOPED_TRACE(text);
        AppRequests requests;
        std::string why;
        EXPECT_FALSE(ReadAppRequests(text, "requests.json", requests, why));
        // Searching back from position 0 can only match at the start, so this checks that the
        // reason begins with the document's name.
        EXPECT_EQ(why.rfind("requests.json: ", 0), 0u) << why;
    }
}

TEST_F(FriendRequests, SelectionFollowsTheCheckBoxesAndSelectAll) {
    std::string why;
    ASSERT_TRUE(ReadFacebookFriends(R"({"data": [{"id": "f1", "name": "Ana"}, {"id": "f2"}, {"name": "nobody"}]})",
                                    "friends.json", page->FacebookFriends, why));
    // f2 has no name and is kept, since only the id is required. The error line counts from 0, so
    // its "friend 2" is the third entry.
    ASSERT_EQ(page->FacebookFriends.data.size(), 2u) << "a friend without an id is left out";
    EXPECT_EQ(errors, std::vector<std::string>{"friends.json: friend 2 has no id; left out"});
    errors.clear();
    // Selecting twice and clearing once must leave nothing. If the second call added a duplicate,
    // one f1 would remain. The second round shows that a cleared friend can be selected again.
    for (int round = 0; round < 2; ++round) {
        page->SetFriendSelected("f1", true);
        page->SetFriendSelected("f1", true);
        page->SetFriendSelected("f1", false);
    }
    EXPECT_TRUE(page->selectedFriends.empty());
    page->SelectAllFriends(true);
    EXPECT_EQ(page->selectedFriends, (std::vector<std::string>{"f1", "f2"}));
    page->SelectAllFriends(false);
    EXPECT_TRUE(page->selectedFriends.empty());
}

// The toasts add up over the test, so a count still at one after the second call means that asking
// with f1 selected showed no further message.
TEST_F(FriendRequests, AskingWithNobodySelectedSaysSo) {
    page->AskSelected();
    EXPECT_EQ(Twin()->ToastsShown(), std::vector<std::string>{"Please Select At Least One Friend"});
    page->SetFriendSelected("f1", true);
    page->AskSelected();
    EXPECT_EQ(Twin()->ToastsShown().size(), 1u);
}

}  // namespace
