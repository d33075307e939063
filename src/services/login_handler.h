#pragma once
// The player's sign-in: as a guest (nothing kept, so the login scene shows again at the next
// start) or with the social network, whose success is kept in "login_page_authetication_type"
// so later starts skip the login scene. It relays the social network's results as its own
// events while it is enabled.

#include <string>

#include "platform/core/core.h"

class LoginHandler : public engine::Component {
public:
    enum class LoginType { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };

    static inline LoginHandler* Instance = nullptr;
    static inline engine::Event<> Authenticated;
    static inline engine::Event<> AuthenticateFailed;
    static inline engine::Event<> Share;
    static inline engine::Event<std::string> LoadPicture;  // a file in the data folder; empty for none
    static inline engine::Event<std::string> LoadName;

    LoginType loginType = LoginType::GUEST;  // the type last asked for

    void Login(LoginType type);
    // Bound to buttons: the type's number.
    void LoginWith(int type) { Login(static_cast<LoginType>(type)); }
    static bool isAuthenticated();
    static int getAuthenticatedType();
    void SignOut();

    void OnFacebookAuthenticated(int type);
    void OnFacebookAuthenticationFailed();
    void OnFacebookLoadName(std::string name);
    void OnFacebookLoadPicture(std::string image);
    void FacebookShare();
    void OnTwitterAuthenticated() { OnFacebookAuthenticated(static_cast<int>(LoginType::TWITTER)); }
    void OnTwitterAuthenticationFailed() { OnFacebookAuthenticationFailed(); }
    void OnTwitterLoadName(std::string name) { OnFacebookLoadName(std::move(name)); }
    void OnTwitterLoadPicture(std::string image) { OnFacebookLoadPicture(std::move(image)); }
    void twitterShare() { FacebookShare(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<LoginHandler>& t);

private:
    void OnSocialAuthenticated() { OnFacebookAuthenticated(static_cast<int>(LoginType::FACEBOOK)); }
};
