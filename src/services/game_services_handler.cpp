/*
 * Carries out a sign-in and then what it was asked for: a screen, the cloud save, or nothing more.
 * SignIn hands its type to the client's callback, and OnAuthenticated branches on it. The cloud
 * path runs on through OpenSavedGames and MergeWithCloud to FinishCloudSync, which calls what
 * SyncCloudSave stored. Being offline, a failed sign-in and a saved game that does not open lead
 * there too, so the start-up is not left waiting. The callbacks hold a Ref and do nothing once the
 * handler is gone.
 */
#include "services/game_services_handler.h"

#include "services/cloud_save.h"
#include "services/game_constants.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/text_lookup.h"

using engine::Debug;

void GameServicesHandler::Awake() {
    if (!Instance) Instance = this;
}

void GameServicesHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameServicesHandler::SignIn(SignInType type) {
    if (!PluginManager::IsOnline()) {
        // NONE fails without a message; the other types tell the player why nothing opens.
        if (type != SignInType::NONE && PluginManager::Instance)
            PluginManager::Instance->ShowToast(Localized("Internet Not Available"));
        if (type == SignInType::CLOUD_DATA) FinishCloudSync();
        return;
    }
    signInType = type;
    savedGameClient->Initialize();
    savedGameClient->EnableDebugLog(true);
    savedGameClient->Activate();
    engine::Ref<GameServicesHandler> self(this);
    savedGameClient->Authenticate([self, type](bool success, std::string message) {
        if (!self) return;
        // Puts back the type this request was made with, since a later SignIn may have changed the
        // field. Asking for LEADERBOARD and then ACHEIVMENTS before the first answer still opens
        // the leaderboards for the first one.
        self->signInType = type;
        self->OnAuthenticated(success, message);
    });
}

void GameServicesHandler::OnAuthenticated(bool success, const std::string& message) {
    isSignIn = success;
    if (PluginManager::Instance) PluginManager::Instance->OnSignIn(success);
    Debug::LogError("Authentication::::" + std::string(success ? "True" : "False") + message);
    if (!success) {
        // A failed sign-in opens nothing; the start-up's sync still lets the start go on.
        if (signInType == SignInType::CLOUD_DATA) FinishCloudSync();
        return;
    }
    switch (signInType) {
        case SignInType::LEADERBOARD: savedGameClient->ShowLeaderboardUI(); break;
        case SignInType::ACHEIVMENTS: savedGameClient->ShowAchievementsUI(); break;
        case SignInType::CLOUD_DATA:
            OpenSavedGames(kSavedGameName);
            Debug::Log("Login Success");
            break;
        case SignInType::NONE: break;
    }
    // Raised for NONE as well; for CLOUD_DATA the merge may still be under way at this point.
    SignedIn.Raise();
}

void GameServicesHandler::Logout() {
    savedGameClient->SignOut();
    isSignIn = false;
    if (PluginManager::Instance) PluginManager::Instance->OnSignOut(false);
}

void GameServicesHandler::ReportScore(const std::string& leaderboardID, int64_t score) {
    if (PluginManager::IsOnline()) savedGameClient->ReportScore(leaderboardID, score, [](bool) {});
}

void GameServicesHandler::ReportProgress(const std::string& achievmentID, double progress) {
    if (PluginManager::IsOnline()) savedGameClient->ReportProgress(achievmentID, progress, [](bool) {});
}

void GameServicesHandler::IncrementAchievement(const std::string& achievmentID, int steps) {
    if (PluginManager::IsOnline()) savedGameClient->IncrementAchievement(achievmentID, steps, [](bool) {});
}

void GameServicesHandler::OpenSavedGames(const std::string& filename) {
    engine::Ref<GameServicesHandler> self(this);
    savedGameClient->OpenSavedGame(filename, [self](bool opened, std::string bytes) {
        if (!self) return;
        if (!opened) {
            Debug::LogError("cloud save: the saved game could not be opened");
            return self->FinishCloudSync();
        }
        self->game = bytes;
        self->MergeWithCloud(bytes);
    });
}

void GameServicesHandler::MergeWithCloud(const std::string& cloudText) {
    GameDataHandler* local = GameDataHandler::Instance;
    if (!local) return FinishCloudSync();
    const CloudMerge m = MergeCloudSave(local->getLocalGameData(GameConstants_Vantry::LocalGameDataPath()), cloudText);
    if (!m.error.empty()) Debug::LogError(m.error);
    for (const std::string& line : m.logs) Debug::Log(line);
    if (m.writeLocal) {
        local->GameData = m.record;
        local->Save();
    }
    // The upload's result is ignored and not waited for, so it cannot hold up the start.
    if (m.upload) savedGameClient->CommitUpdate(kSavedGameName, GameDataToJson(m.record), [](bool) {});
    FinishCloudSync();
}

void GameServicesHandler::SyncCloudSave(std::function<void()> then) {
    // Stored before SignIn, because offline that call reaches FinishCloudSync before it returns
    // and would find no callback to run. A second call made before the first sync ends replaces
    // its callback.
    afterCloudSync_ = std::move(then);
    SignIn(SignInType::CLOUD_DATA);
}

void GameServicesHandler::FinishCloudSync() {
    isInitialized = true;
    // Taken first: a sign-in started elsewhere never moves the start-up a second time.
    std::function<void()> then = std::move(afterCloudSync_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly, and before
    // the call, so that the callback may start a new sync.
    afterCloudSync_ = nullptr;
    if (then) then();
}

void GameServicesHandler::Reflect(engine::TypeBuilder<GameServicesHandler>& t) {
    t.Method("Logout", &GameServicesHandler::Logout);
}
