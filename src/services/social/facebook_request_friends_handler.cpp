/*
 * Runs the friends page from sign-in to selection. Signing in raises events that this component
 * hears while enabled; success swaps the buttons and fetches the requests, then the friends, and
 * finally raises OnFacebookFriendsLoaded for the row list to draw. The requests are grouped by
 * sender in AppRequestsByFriend, which the rows read to enable their buttons. Ticked friends are
 * held as ids in selectedFriends, changed one at a time or all together by the select-all toggle.
 */
#include "services/social/facebook_request_friends_handler.h"

#include <algorithm>

#include "services/facebook_handler.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"
#include "services/social/development_lists.h"
#include "services/social/facebook_friends_handler.h"

void FacebookRequestFriendsHandler::Awake() {
    if (!Instance) Instance = this;
}

void FacebookRequestFriendsHandler::Start() {
    if (SelectAll) SelectAll->onValueChanged.Add(this, &FacebookRequestFriendsHandler::SelectAllFriends);
    // An authenticated type of 1 starts the sign-in without waiting for a press; its outcome comes
    // back through the events subscribed in OnEnable.
    if (LoginHandler::getAuthenticatedType() == 1) LoginButton();
}

void FacebookRequestFriendsHandler::OnEnable() {
    FacebookHandler_Vantry::FacebookAuthenticated.Add(this, &FacebookRequestFriendsHandler::OnAuthenticated);
    FacebookHandler_Vantry::FacebookAuthenticateFailed.Add(this, &FacebookRequestFriendsHandler::OnAuthenticateFailed);
    FacebookHandler_Vantry::FacebookLoadName.Add(this, &FacebookRequestFriendsHandler::LoadName);
}

// Mirrors OnEnable entry for entry. The events belong to the class, not to this page, so a handler
// left behind would still be called on a disabled page, and enabling again would add it a second
// time.
void FacebookRequestFriendsHandler::OnDisable() {
    FacebookHandler_Vantry::FacebookAuthenticated.Remove(this, &FacebookRequestFriendsHandler::OnAuthenticated);
    FacebookHandler_Vantry::FacebookAuthenticateFailed.Remove(this, &FacebookRequestFriendsHandler::OnAuthenticateFailed);
    FacebookHandler_Vantry::FacebookLoadName.Remove(this, &FacebookRequestFriendsHandler::LoadName);
}

void FacebookRequestFriendsHandler::LoginButton() {
    if (FacebookHandler_Vantry::Instance) FacebookHandler_Vantry::Instance->Login();
}

void FacebookRequestFriendsHandler::OnAuthenticated() {
    if (m_FacebookLoginButton) m_FacebookLoginButton->SetActive(false);
    if (m_FacebookRequestButton) m_FacebookRequestButton->SetActive(true);
    GetAllAppRequests();
}

void FacebookRequestFriendsHandler::OnAuthenticateFailed() {
    if (m_FacebookLoginButton) m_FacebookLoginButton->SetActive(false);
}

void FacebookRequestFriendsHandler::LoadName(std::string name) { engine::Debug::LogError(name); }

// Requests first, so each friend's row finds its requests when the friends arrive.
void FacebookRequestFriendsHandler::GetAllAppRequests() {
    if (!FacebookHandler_Vantry::Instance || !FacebookHandler_Vantry::Instance->developmentSignIn) return;
    // The answer may come after the page is destroyed. The Ref then tests false and the callback
    // stops, where a captured this would dangle.
    engine::Ref<FacebookRequestFriendsHandler> self(this);
    FetchAppRequests([self](std::optional<::AppRequests> requests) {
        if (!self) return;
        if (requests) {
            self->AppRequests = std::move(*requests);
            // DivideAppRequestByFriend only appends, so without this clear a second sign-in would
            // list each request twice.
            self->AppRequestsByFriend.clear();
            self->DivideAppRequestByFriend(self->AppRequests);
        }
        // Outside the test on purpose of order: when the requests fail to load, the friends are
        // still fetched and shown against the grouping already held.
        self->GetGameAuthenticatedAllFriends();
    });
}

void FacebookRequestFriendsHandler::GetGameAuthenticatedAllFriends() {
    if (!FacebookHandler_Vantry::Instance || !FacebookHandler_Vantry::Instance->developmentSignIn) return;
    engine::Ref<FacebookRequestFriendsHandler> self(this);
    FetchFacebookFriends([self](std::optional<::FacebookFriends> friends) {
        // A failed fetch raises no event, so the rows and friends from an earlier load stay as
        // they are.
        if (!self || !friends) return;
        self->FacebookFriends = std::move(*friends);
        // Raised after the list is stored, so a listener that comes back to this page finds the
        // same friends in it.
        OnFacebookFriendsLoaded.Raise(self->FacebookFriends);
    });
}

// Only the page that holds Instance clears it; destroying a duplicate leaves the first one
// reachable.
void FacebookRequestFriendsHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FacebookRequestFriendsHandler::DivideAppRequestByFriend(const ::AppRequests& appRequests) {
    for (const AppRequest& request : appRequests.data) {
        // The index operator creates the sender's entry on the first request. Three requests from
        // one id, with "ask", "give" and no kind, end as one entry with one request in each list.
        AppRequestsAskGet& entry = AppRequestsByFriend[request.from.id];
        if (request.data.empty()) entry.empty.push_back(request);
        else if (request.data == "ask") entry.asks.push_back(request);
        else if (request.data == "give") entry.gives.push_back(request);
    }
}

// Repeating a call changes nothing: an id already present is not added again and a missing one is
// not erased. The ids stay in the order they were ticked.
void FacebookRequestFriendsHandler::SetFriendSelected(const std::string& userId, bool selected) {
    const auto at = std::find(selectedFriends.begin(), selectedFriends.end(), userId);
    if (selected && at == selectedFriends.end()) selectedFriends.push_back(userId);
    if (!selected && at != selectedFriends.end()) selectedFriends.erase(at);
}

// The ids are updated before the check boxes, so a box that reports its new state back through
// SetFriendSelected finds nothing left to change.
void FacebookRequestFriendsHandler::SelectAllFriends(bool selected) {
    for (const User& user : FacebookFriends.data) SetFriendSelected(user.id, selected);
    if (FacebookFriendsHandler::Instance) FacebookFriendsHandler::Instance->CheckAll(selected);
}

// Sending goes through the social network, which this game does not reach.
void FacebookRequestFriendsHandler::AskSelected() {
    if (selectedFriends.empty() && PluginManager::Instance)
        PluginManager::Instance->ShowToast("Please Select At Least One Friend");
}

// Uses find, not the index operator, so an unknown id does not create an entry. The friend's asks
// and gives are kept.
void FacebookRequestFriendsHandler::DeleteEmptyRequests(const std::string& userId) {
    if (const auto at = AppRequestsByFriend.find(userId); at != AppRequestsByFriend.end()) at->second.empty.clear();
}

void FacebookRequestFriendsHandler::deleteEmptyRequests() {
    for (auto& [id, requests] : AppRequestsByFriend) requests.empty.clear();
}

// The registered deleteEmptyRequests is the form without an argument, which clears the requests of
// no kind for all friends; the one that takes an id is not registered.
void FacebookRequestFriendsHandler::Reflect(engine::TypeBuilder<FacebookRequestFriendsHandler>& t) {
    t.Field("AccessToken", &FacebookRequestFriendsHandler::AccessToken)
        .Field("m_FacebookLoginButton", &FacebookRequestFriendsHandler::m_FacebookLoginButton)
        .Field("m_FacebookRequestButton", &FacebookRequestFriendsHandler::m_FacebookRequestButton)
        .Field("SelectAll", &FacebookRequestFriendsHandler::SelectAll)
        .Field("AskSelectedButton", &FacebookRequestFriendsHandler::AskSelectedButton)
        .Method("LoginButton", &FacebookRequestFriendsHandler::LoginButton)
        .Method("SendGameRequestToFriends", &FacebookRequestFriendsHandler::SendGameRequestToFriends)
        .Method("AskSelected", &FacebookRequestFriendsHandler::AskSelected)
        .Method("SelectAllFriends", &FacebookRequestFriendsHandler::SelectAllFriends)
        .Method("deleteEmptyRequests", &FacebookRequestFriendsHandler::deleteEmptyRequests);
}
