/*
 * Routes a login request by its type and turns the answers into this class's own static events. A
 * guest is answered on the spot, while Facebook is handed to its handler, whose answer arrives
 * later through the listeners that OnEnable adds. The stored type is the only lasting state:
 * OnFacebookAuthenticated writes it, the two static queries read it and SignOut deletes it.
 */
#include "services/login_handler.h"

#include "platform/prefs/prefs.h"
#include "services/facebook_handler.h"
#include "services/plugin_manager.h"
#include "services/text_lookup.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// The spelling is part of the data stored on devices: with a corrected key, earlier sign-ins would
// no longer be found.
constexpr const char* kAuthType = "login_page_authetication_type";
constexpr const char* kPlayerName = "player_name";
}  // namespace

void LoginHandler::Awake() {
    if (!Instance) Instance = this;
}

void LoginHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoginHandler::OnEnable() {
    FacebookHandler_Vantry::FacebookAuthenticated.Add(this, &LoginHandler::OnSocialAuthenticated);
    FacebookHandler_Vantry::FacebookAuthenticateFailed.Add(this, &LoginHandler::OnFacebookAuthenticationFailed);
    FacebookHandler_Vantry::FacebookLoadName.Add(this, &LoginHandler::OnFacebookLoadName);
    FacebookHandler_Vantry::FacebookLoadPicture.Add(this, &LoginHandler::OnFacebookLoadPicture);
    FacebookHandler_Vantry::FacebookShare.Add(this, &LoginHandler::FacebookShare);
}

// Mirrors OnEnable line by line; a listener added there and not removed here would still be called
// while the component is disabled.
void LoginHandler::OnDisable() {
    FacebookHandler_Vantry::FacebookAuthenticated.Remove(this, &LoginHandler::OnSocialAuthenticated);
    FacebookHandler_Vantry::FacebookAuthenticateFailed.Remove(this, &LoginHandler::OnFacebookAuthenticationFailed);
    FacebookHandler_Vantry::FacebookLoadName.Remove(this, &LoginHandler::OnFacebookLoadName);
    FacebookHandler_Vantry::FacebookLoadPicture.Remove(this, &LoginHandler::OnFacebookLoadPicture);
    FacebookHandler_Vantry::FacebookShare.Remove(this, &LoginHandler::FacebookShare);
}

void LoginHandler::Login(LoginType type) {
    loginType = type;
    switch (type) {
        case LoginType::GUEST:
            // Listeners hear the sign-in first, then the name, then the picture.
            Authenticated.Raise();
            LoadName.Raise("Guest");
            LoadPicture.Raise(std::string());
            return;
        case LoginType::FACEBOOK: {
            PluginManager* services = PluginManager::Instance;
            if (!services || !services->isInternetAvailable) {
                if (services) services->ShowToast(Localized("Network Not Available"));
                return;
            }
            if (FacebookHandler_Vantry* social = FacebookHandler_Vantry::Instance) social->Login();
            return;
        }
        case LoginType::TWITTER:
            return;
    }
}

// The key's presence decides, not its value.
bool LoginHandler::isAuthenticated() { return PlayerPrefs::HasKey(kAuthType); }

int LoginHandler::getAuthenticatedType() {
    // 0 is both the default and GUEST, so a result of 0 does not prove a stored sign-in;
    // isAuthenticated tells the two apart.
    const int type = PlayerPrefs::GetInt(kAuthType, 0);
    Debug::LogError("authenticated type: " + std::to_string(type));
    return type;
}

void LoginHandler::SignOut() {
    // Read before the keys are deleted, because the stored type decides whether the social network
    // is signed out as well.
    if (PlayerPrefs::GetInt(kAuthType, 0) == static_cast<int>(LoginType::FACEBOOK))
        if (FacebookHandler_Vantry* social = FacebookHandler_Vantry::Instance) social->SignOut();
    PlayerPrefs::DeleteKey(kAuthType);
    PlayerPrefs::DeleteKey(kPlayerName);
    Debug::Log("Sign OUt Successfully");
}

void LoginHandler::OnFacebookAuthenticated(int type) {
    // Written before the event, so a listener that asks isAuthenticated already gets true.
    // Facebook stores 1 and Twitter 2.
    PlayerPrefs::SetInt(kAuthType, type);
    Authenticated.Raise();
}

void LoginHandler::OnFacebookAuthenticationFailed() { AuthenticateFailed.Raise(); }
void LoginHandler::OnFacebookLoadName(std::string name) { LoadName.Raise(std::move(name)); }
void LoginHandler::OnFacebookLoadPicture(std::string image) { LoadPicture.Raise(std::move(image)); }
void LoginHandler::FacebookShare() { Share.Raise(); }

void LoginHandler::Reflect(engine::TypeBuilder<LoginHandler>& t) {
    t.Method("Login", &LoginHandler::LoginWith).Method("SignOut", &LoginHandler::SignOut);
}
