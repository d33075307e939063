/*
 * Guards sign-in behind two ticked boxes and leaves the scene once a result arrives. A login
 * button goes through LoginAs, which checks and saves the agreement and then hands the login type
 * to PluginManager. The answer comes back through LoginHandler's two events, heard only while this
 * component is enabled, and both of them end in LoadNextScene.
 */
#include "ui/menus/login_scene_calls.h"

#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"
#include "services/text_lookup.h"

namespace {
constexpr const char* kAgreedKey = "AgreedToTerms";

void Toast(const std::string& englishKey) {
    if (PluginManager::Instance) PluginManager::Instance->ShowToast(Localized(englishKey));
}
}  // namespace

void LoginSceneCalls::Start() {
    // A key that was never saved reads as 0, so on a first start the boxes stay as the scene has
    // them.
    if (engine::PlayerPrefs::GetInt(kAgreedKey, 0) != 1) return;
    for (engine::Toggle* box : {privacyPolicyCheckbox.Get(), userAgreementCheckbox.Get()})
        if (box) box->SetIsOn(true);
}

void LoginSceneCalls::OnEnable() {
    // Each Add here has its Remove in OnDisable; a new event needs both, or a disabled component
    // would still change the scene.
    LoginHandler::Authenticated.Add(this, &LoginSceneCalls::OnAuthenticated);
    LoginHandler::AuthenticateFailed.Add(this, &LoginSceneCalls::OnAuthenticateFailed);
}

void LoginSceneCalls::OnDisable() {
    LoginHandler::Authenticated.Remove(this, &LoginSceneCalls::OnAuthenticated);
    LoginHandler::AuthenticateFailed.Remove(this, &LoginSceneCalls::OnAuthenticateFailed);
}

// Checks the privacy box first and stops at the first one that fails, so a press shows one message
// at most. A box that is not set counts as unticked. The comma after Toast makes the return value
// false.
bool LoginSceneCalls::Agreed() const {
    const engine::Toggle* privacy = privacyPolicyCheckbox.Get();
    const engine::Toggle* agreement = userAgreementCheckbox.Get();
    if (!privacy || !privacy->IsOn()) return Toast("Please Agree Privacy Policy"), false;
    if (!agreement || !agreement->IsOn()) return Toast("Please Agree User Agreement"), false;
    return true;
}

void LoginSceneCalls::LoginAs(int type) {
    const bool agreed = Agreed();
    // Unticking either box withdraws the agreement for later starts too.
    engine::PlayerPrefs::SetInt(kAgreedKey, agreed ? 1 : 0);
    if (!agreed) return;
    // Nothing moves on here: the scene stays until LoginHandler raises one of its events.
    if (PluginManager::Instance) PluginManager::Instance->Login(type);
}

void LoginSceneCalls::Guest() { LoginAs(static_cast<int>(LoginHandler::LoginType::GUEST)); }
void LoginSceneCalls::Facebook() { LoginAs(static_cast<int>(LoginHandler::LoginType::FACEBOOK)); }
void LoginSceneCalls::Twitter() { LoginAs(static_cast<int>(LoginHandler::LoginType::TWITTER)); }

void LoginSceneCalls::PrivacyPolicy() { engine::Application::OpenURL(privacyPolicyUrl); }
void LoginSceneCalls::UserAgreements() { engine::Application::OpenURL(userAgreementUrl); }

void LoginSceneCalls::OnLanguageSelectionClick() {
    if (LanguageSelection) LanguageSelection->SetActive(true);
}

void LoginSceneCalls::OnAuthenticated() {
    if (Loading) Loading->SetActive(true);
    LoadNextScene();
}

void LoginSceneCalls::OnAuthenticateFailed() {
    Toast("Authentication Failed");
    // A failed sign-in does not hold the player back; the next scene loads just as after a
    // success, only without the Loading object.
    LoadNextScene();
}

void LoginSceneCalls::LoadNextScene() {
    const PluginManager* plugin = PluginManager::Instance;
    // PluginManager may name the scene to go to; without one, or with an empty name, it is
    // "UIScene".
    engine::SceneManager::LoadScene(plugin && !plugin->NextScene.empty() ? plugin->NextScene : "UIScene");
}

void LoginSceneCalls::Reflect(engine::TypeBuilder<LoginSceneCalls>& t) {
    t.Field("Loading", &LoginSceneCalls::Loading)
        .Field("privacyPolicyCheckbox", &LoginSceneCalls::privacyPolicyCheckbox)
        .Field("userAgreementCheckbox", &LoginSceneCalls::userAgreementCheckbox)
        .Field("LanguageSelection", &LoginSceneCalls::LanguageSelection)
        .Field("privacyPolicyUrl", &LoginSceneCalls::privacyPolicyUrl)
        .Field("userAgreementUrl", &LoginSceneCalls::userAgreementUrl)
        .Method("Guest", &LoginSceneCalls::Guest)
        .Method("Facebook", &LoginSceneCalls::Facebook)
        .Method("Twitter", &LoginSceneCalls::Twitter)
        .Method("PrivacyPolicy", &LoginSceneCalls::PrivacyPolicy)
        .Method("UserAgreements", &LoginSceneCalls::UserAgreements)
        .Method("OnLanguageSelectionClick", &LoginSceneCalls::OnLanguageSelectionClick);
}
