// The facade's sign-in forwards: the social sign-in to `LoginHandler`, everything of the game
// services to `GameServicesHandler`.

#include "services/game_services_handler.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"

namespace {
using SignInType = GameServicesHandler::SignInType;
// Looked up on each call and null when no handler exists, so callers test it before use.
GameServicesHandler* Services() { return GameServicesHandler::Instance; }
}  // namespace

void PluginManager::ShowLeaderboard() {
    // The page wanted is passed along with the sign-in, so this class needn't wait for the sign-in
    // to finish.
    if (Services()) Services()->SignIn(SignInType::LEADERBOARD);
}

void PluginManager::ShowAcheivments() {
    if (Services()) Services()->SignIn(SignInType::ACHEIVMENTS);
}

void PluginManager::GoogleSignIn() {
    if (!Services()) return;
    // Acts as a switch: a second call after a successful sign-in signs the player out.
    if (Services()->isSignIn) Services()->Logout();
    else Services()->SignIn(SignInType::NONE);
}

void PluginManager::GoogleSignInOnStart() {
    // Unlike `GoogleSignIn`, this never signs out, so a player who is already signed in stays so.
    if (Services()) Services()->SignIn(SignInType::NONE);
}

void PluginManager::UnlockAchievment(const std::string& id) { ReportAchievementProgress(id, 100.0); }

void PluginManager::ReportAchievementProgress(const std::string& id, double progress) {
    if (Services()) Services()->ReportProgress(id, progress);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, int64_t score) {
    if (Services()) Services()->ReportScore(id, score);
}

void PluginManager::Login(int loginType) {
    // The number is cast without a range check, so callers must pass a value of
    // `LoginHandler::LoginType`.
    if (LoginHandler::Instance) LoginHandler::Instance->Login(static_cast<LoginHandler::LoginType>(loginType));
}

// The native side takes no notice of the game services' sign-in.
void PluginManager::OnSignIn(bool) {}
void PluginManager::OnSignOut(bool) {}

void PluginManager::SyncCloudSave(std::function<void()> then) {
    // Without game services `then` runs at once, inside this call, so a caller waiting on it still
    // goes on. An empty `then` is skipped.
    if (Services()) Services()->SyncCloudSave(std::move(then));
    else if (then) then();
}

std::string PluginManager::SceneAfterStartUp() const {
    // Evaluated on each call, so the answer changes from "LoginScene" to `NextScene` once the
    // player is authenticated.
    return LoginHandler::isAuthenticated() ? NextScene : std::string("LoginScene");
}
