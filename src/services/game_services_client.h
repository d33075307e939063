#pragma once
// The platform's game services, a stand-in of our own served by the services server: the
// device's player signs in for a session ("/games/signin"), reports scores and achievement
// progress, reads the leaderboards and achievements, and keeps saved games (the server keeps
// the most recently saved copy). The screens are the game's own overlays, which listen to the
// two screen events. Every id goes into an address percent-encoded.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core.h"

struct LeaderboardRow {
    int rank = 0;
    std::string name;
    int64_t score = 0;
    bool isPlayer = false;
};

struct LeaderboardPage {
    std::vector<LeaderboardRow> rows;     // the top of the board
    std::optional<LeaderboardRow> self;   // the player's own row, when the player has a score
};

struct AchievementState {
    std::string id;
    double progress = 0;  // percent
    bool unlocked = false;
};

class GameServicesClient {
public:
    using AuthDone = std::function<void(bool success, std::string message)>;
    using Done = std::function<void(bool success)>;

    // Raised when the game asks for the screens.
    static inline engine::Event<> LeaderboardsScreen;
    static inline engine::Event<> AchievementsScreen;

    void Initialize() { initialized_ = true; }
    void EnableDebugLog(bool on) { debugLog_ = on; }
    void Activate() { active_ = initialized_; }
    // Signs in again every time, with a new session.
    void Authenticate(AuthDone done);
    void SignOut();
    bool Authenticated() const { return !state_->session.empty(); }
    const std::string& PlayerName() const { return state_->name; }

    void ShowLeaderboardUI() const { LeaderboardsScreen.Raise(); }
    void ShowAchievementsUI() const { AchievementsScreen.Raise(); }

    void ReportScore(const std::string& board, int64_t score, Done done);
    void ReportProgress(const std::string& achievement, double progress, Done done);
    void IncrementAchievement(const std::string& achievement, int steps, Done done);
    void LoadLeaderboard(const std::string& board, std::function<void(bool, LeaderboardPage)> done) const;
    void LoadAchievements(std::function<void(bool, std::vector<AchievementState>)> done) const;

    // Opens a saved game and reads its bytes (empty for one never written).
    void OpenSavedGame(const std::string& name, std::function<void(bool, std::string)> done) const;
    void CommitUpdate(const std::string& name, const std::string& bytes, Done done) const;

private:
    struct State {
        std::string player, session, name;
    };
    // Shared with the requests in flight, so a late answer writes into a live object.
    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool initialized_ = false, active_ = false, debugLog_ = false;

    void PostSigned(const std::string& path, engine::DataValue body, Done done) const;
    std::string SignedQuery() const;
};
