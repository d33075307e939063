#pragma once
// The adapter to the social network. The shipped adapter's network operations do nothing; with
// `developmentSignIn` set it signs in against the services server's fixture profile
// ("/social/login"), loads that name and picture, and raises the results the sign-in relays.

#include <string>

#include "platform/core/core.h"

class FacebookHandler_Vantry : public engine::Component {
public:
    static inline FacebookHandler_Vantry* Instance = nullptr;
    static inline engine::Event<> FacebookAuthenticated;
    static inline engine::Event<> FacebookAuthenticateFailed;
    static inline engine::Event<> FacebookShare;
    // The picture is a file in the data folder; empty for none.
    static inline engine::Event<std::string> FacebookLoadPicture;
    static inline engine::Event<std::string> FacebookLoadName;

    bool isInitialized = false;
    std::string userName;
    // A per-build setting: sign in against the services server's fixture profile.
    bool developmentSignIn = false;
    // A setting, empty unless a build names one; never logged.
    std::string AccessToken;

    void Initialize();
    void Login();
    void LoadName();
    void LoadProfilePicture();
    void SignOut();
    // The network's own event logging is left off in this game: the fan-out's events stop here.
    void LogEvent(const std::string& page) { (void)page; }
    void LogEvent(const std::string& page, int levelNo) {
        (void)page;
        (void)levelNo;
    }

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<FacebookHandler_Vantry>& t);

private:
    std::string userId_;
};
