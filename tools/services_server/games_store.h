#pragma once
// The game services' records (players and their sessions, leaderboard scores, achievement
// progress, saved games), kept in "games.db" in the data folder. Every value reaches SQLite as a
// bound parameter; one connection, one request at a time.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

struct ScoreRow {
    int rank = 0;
    std::string player, name;
    int64_t score = 0;
};

struct AchievementRow {
    std::string id;
    double progress = 0;  // percent, 0-100
    bool unlocked = false;
};

class GamesStore {
public:
    // Opens (or creates) the database; throws std::runtime_error when it cannot.
    explicit GamesStore(const std::filesystem::path& file);
    ~GamesStore();
    GamesStore(const GamesStore&) = delete;
    GamesStore& operator=(const GamesStore&) = delete;

    // A new session for the player (made on the first sign-in); the player's shown name.
    std::string SignIn(const std::string& player, const std::string& session);
    void SignOut(const std::string& player);
    bool SessionValid(const std::string& player, const std::string& session);

    // Keeps the best score.
    void ReportScore(const std::string& board, const std::string& player, int64_t score);
    // The top `limit` rows of a board, and the player's own row when the player has a score.
    std::vector<ScoreRow> Top(const std::string& board, int limit);
    std::optional<ScoreRow> RowOf(const std::string& board, const std::string& player);

    // Progress never goes back; 100 unlocks. True when this report unlocked it.
    bool ReportProgress(const std::string& achievement, const std::string& player, double progress, bool add);
    std::vector<AchievementRow> Achievements(const std::string& player);

    std::optional<std::string> ReadSave(const std::string& player, const std::string& name);
    // The latest copy wins.
    void WriteSave(const std::string& player, const std::string& name, const std::string& bytes);

private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};
