#pragma once
// The friends page's state: the requests grouped by the friend who sent them, the friends the
// player ticked, and the page's buttons. Nothing here is stored.

#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/social/social_records.h"

class FacebookRequestFriendsHandler : public engine::Component {
public:
    static inline FacebookRequestFriendsHandler* Instance = nullptr;
    static inline engine::Event<::FacebookFriends> OnFacebookFriendsLoaded;

    engine::Ref<engine::GameObject> m_FacebookLoginButton;
    engine::Ref<engine::GameObject> m_FacebookRequestButton;
    engine::Ref<engine::Toggle> SelectAll;
    engine::Ref<engine::Button> AskSelectedButton;

    ::AppRequests AppRequests;
    ::FacebookFriends FacebookFriends;
    // Friend id to that friend's requests by kind.
    std::map<std::string, AppRequestsAskGet> AppRequestsByFriend;
    // The social network's access token: a setting, empty unless one is given; never built in.
    std::string AccessToken;
    std::vector<std::string> selectedFriends;

    // Signs in with the social network.
    void LoginButton();
    void OnAuthenticated();
    void OnAuthenticateFailed();
    void LoadName(std::string name);
    // The lists come only from the development adapter; the shipped one has none to give.
    void GetAllAppRequests();
    void GetGameAuthenticatedAllFriends();
    void SendGameRequestToFriends() {}
    void DeleteRequest(const std::string& id) { (void)id; }

    // Adds each request to its sender's entry, by kind.
    void DivideAppRequestByFriend(const ::AppRequests& appRequests);
    // A friend's check box: ticked adds the id once, cleared removes it.
    void SetFriendSelected(const std::string& userId, bool selected);
    // The select-all toggle: every loaded friend and their check boxes, or none.
    void SelectAllFriends(bool selected);
    // Asks the selected friends; with none, says so.
    void AskSelected();
    // The friend's requests of no kind are gone once answered.
    void DeleteEmptyRequests(const std::string& userId);
    void deleteEmptyRequests();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<FacebookRequestFriendsHandler>& t);
};
