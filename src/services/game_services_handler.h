#pragma once
// The game services on the persistent "PluginManager" object: signs the player in on demand
// (every call signs in again), then shows the leaderboards or the achievements, or brings the
// local save record and its cloud copy together. Reports go out only while online.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "services/game_services_client.h"

class GameServicesHandler : public engine::Component {
public:
    enum class SignInType { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

    static inline GameServicesHandler* Instance = nullptr;
    // Raised after each successful sign-in, so the game can send what it has to report.
    static inline engine::Event<> SignedIn;
    static constexpr const char* kSavedGameName = "GameName";

    bool isInitialized = false;  // the cloud sync has finished
    SignInType signInType = SignInType::NONE;
    bool isSignIn = false;
    // The opened cloud saved game's bytes, once read.
    std::string game;
    std::shared_ptr<GameServicesClient> savedGameClient = std::make_shared<GameServicesClient>();

    void SignIn(SignInType type);
    void Initialize(SignInType type) { SignIn(type); }
    void Logout();
    void ReportScore(const std::string& leaderboardID, int64_t score);
    void ReportProgress(const std::string& achievmentID, double progress);
    void IncrementAchievement(const std::string& achievmentID, int steps);
    void OpenSavedGames(const std::string& filename);

    // The start-up's cloud sync: signs in for the cloud copy and calls then when it is done,
    // however it went. Only this path moves the start-up on.
    void SyncCloudSave(std::function<void()> then);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GameServicesHandler>& t);

private:
    void OnAuthenticated(bool success, const std::string& message);
    void MergeWithCloud(const std::string& cloudText);
    void FinishCloudSync();
    std::function<void()> afterCloudSync_;
};
