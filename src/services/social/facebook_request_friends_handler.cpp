#include "services/social/facebook_request_friends_handler.h"

#include <algorithm>

#include "services/plugin_manager.h"

void FacebookRequestFriendsHandler::Awake() {
    if (!Instance) Instance = this;
}

void FacebookRequestFriendsHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FacebookRequestFriendsHandler::DivideAppRequestByFriend(const ::AppRequests& appRequests) {
    for (const AppRequest& request : appRequests.data) {
        AppRequestsAskGet& entry = AppRequestsByFriend[request.from.id];
        if (request.data.empty()) entry.empty.push_back(request);
        else if (request.data == "ask") entry.asks.push_back(request);
        else if (request.data == "give") entry.gives.push_back(request);
    }
}

void FacebookRequestFriendsHandler::SetFriendSelected(const std::string& userId, bool selected) {
    const auto at = std::find(selectedFriends.begin(), selectedFriends.end(), userId);
    if (selected && at == selectedFriends.end()) selectedFriends.push_back(userId);
    if (!selected && at != selectedFriends.end()) selectedFriends.erase(at);
}

void FacebookRequestFriendsHandler::SelectAllFriends(bool selected) {
    for (const User& user : FacebookFriends.data) SetFriendSelected(user.id, selected);
}

// Sending goes through the social network, which this game does not reach.
void FacebookRequestFriendsHandler::AskSelected() {
    if (selectedFriends.empty() && PluginManager::Instance)
        PluginManager::Instance->ShowToast("Please Select At Least One Friend");
}

void FacebookRequestFriendsHandler::DeleteEmptyRequests(const std::string& userId) {
    if (const auto at = AppRequestsByFriend.find(userId); at != AppRequestsByFriend.end()) at->second.empty.clear();
}

void FacebookRequestFriendsHandler::deleteEmptyRequests() {
    for (auto& [id, requests] : AppRequestsByFriend) requests.empty.clear();
}

void FacebookRequestFriendsHandler::Reflect(engine::TypeBuilder<FacebookRequestFriendsHandler>& t) {
    t.Field("AccessToken", &FacebookRequestFriendsHandler::AccessToken)
        .Method("AskSelected", &FacebookRequestFriendsHandler::AskSelected)
        .Method("SelectAllFriends", &FacebookRequestFriendsHandler::SelectAllFriends)
        .Method("deleteEmptyRequests", &FacebookRequestFriendsHandler::deleteEmptyRequests);
}
