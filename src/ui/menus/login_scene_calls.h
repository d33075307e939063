#pragma once
// The login scene's buttons: continue as a guest or sign in with the social network, once both
// agreements are ticked; the two agreements' pages; the language page. A sign-in's result
// moves on to the next scene only from here, while this scene is up. Agreements the player
// gave are ticked again at the next start ("AgreedToTerms"), so a guest is not asked anew.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class LoginSceneCalls : public engine::Component {
public:
    engine::Ref<engine::GameObject> Loading;  // shown while the next scene loads
    engine::Ref<engine::Toggle> privacyPolicyCheckbox;
    engine::Ref<engine::Toggle> userAgreementCheckbox;
    engine::Ref<engine::GameObject> LanguageSelection;
    // Settings: the maker's pages.
    std::string privacyPolicyUrl;
    std::string userAgreementUrl;

    void Guest();
    void Facebook();
    void Twitter();
    void PrivacyPolicy();
    void UserAgreements();
    void OnLanguageSelectionClick();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<LoginSceneCalls>& t);

private:
    bool Agreed() const;
    void LoginAs(int type);
    void OnAuthenticated();
    void OnAuthenticateFailed();
    void LoadNextScene();
};
