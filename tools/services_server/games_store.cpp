/*
 * Keeps players, scores, achievement progress and saves in one SQLite database. The constructor
 * opens it and creates the tables. After that, a method takes the mutex, prepares a Statement,
 * binds values in the order of the question marks, steps it and reads columns while a row is
 * current. Writes are upserts, so a first report and a repeated one take the same path. The lock
 * is held until the method returns, which keeps sequences of several statements whole among
 * threads sharing the store.
 */
#include "games_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// Run on each open; IF NOT EXISTS leaves tables that are already there, and their rows, alone. The
// primary keys are what the ON CONFLICT clauses below rely on, so the two must change together.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL, session TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS scores(board TEXT, player TEXT, score INTEGER NOT NULL, PRIMARY KEY(board, player));
CREATE TABLE IF NOT EXISTS achievements(achievement TEXT, player TEXT, progress REAL NOT NULL,
                                        PRIMARY KEY(achievement, player));
CREATE TABLE IF NOT EXISTS saves(player TEXT, name TEXT, data BLOB NOT NULL, saved_at INTEGER NOT NULL,
                                 PRIMARY KEY(player, name));
)";

// One prepared statement, its parameters bound in order, finalized when it goes.
class Statement {
public:
    // When this throws, the destructor does not run, but nothing leaks: SQLite sets the statement
    // to null if preparing fails.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("games.db: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& text) {
        // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // SQLite take its own copy, so the string need not outlive the call.
        sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t value) {
        sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    Statement& Bind(double value) {
        sqlite3_bind_double(stmt_, ++index_, value);
        return *this;
    }
    Statement& BindBlob(const std::string& bytes) {
        sqlite3_bind_blob(stmt_, ++index_, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there to read.
    bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    std::string Text(int column) const {
        // Reading through the blob call with an explicit length keeps zero bytes inside saved
        // data. SQLite gives a null pointer for NULL and for an empty blob, and both become an
        // empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Real(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

}  // namespace

GamesStore::GamesStore(const std::filesystem::path& file) {
    if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed. The
        // text is copied first because closing frees it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(file.string() + ": " + why);
    }
    // Waits up to two seconds for another connection's lock before a statement gives up as busy.
    sqlite3_busy_timeout(db_, 2000);
    char* error = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "schema failed";
        sqlite3_free(error);
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        throw std::runtime_error(file.string() + ": " + why);
    }
}

GamesStore::~GamesStore() { sqlite3_close(db_); }

std::string GamesStore::SignIn(const std::string& player, const std::string& session) {
    std::lock_guard lock(mutex_);
    // DO NOTHING keeps the name of a player who is already known. A new id "abcdef" gets "Marksman
    // abcd"; a shorter id is used whole.
    Statement(db_, "INSERT INTO players(id, name) VALUES(?, ?) ON CONFLICT(id) DO NOTHING")
        .Bind(player)
        .Bind("Marksman " + player.substr(0, 4))
        .Step();
    // One session is held per player, so a new sign-in ends the previous one.
    Statement(db_, "UPDATE players SET session = ? WHERE id = ?").Bind(session).Bind(player).Step();
    Statement name(db_, "SELECT name FROM players WHERE id = ?");
    name.Bind(player);
    return name.Step() ? name.Text(0) : std::string();
}

void GamesStore::SignOut(const std::string& player) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE players SET session = '' WHERE id = ?").Bind(player).Step();
}

bool GamesStore::SessionValid(const std::string& player, const std::string& session) {
    // SignOut leaves an empty session in the row, so without this check an empty one would match a
    // signed-out player.
    if (session.empty()) return false;
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT 1 FROM players WHERE id = ? AND session = ?");
    s.Bind(player).Bind(session);
    return s.Step();
}

void GamesStore::ReportScore(const std::string& board, const std::string& player, int64_t score) {
    std::lock_guard lock(mutex_);
    // Here excluded is the row that could not be inserted. With 500 stored, a report of 300 leaves
    // 500 and a report of 700 stores 700.
    Statement(db_,
              "INSERT INTO scores(board, player, score) VALUES(?, ?, ?) "
              "ON CONFLICT(board, player) DO UPDATE SET score = max(score, excluded.score)")
        .Bind(board)
        .Bind(player)
        .Bind(score)
        .Step();
}

namespace {
// Ties share the better rank, so the same score never ranks two ways.
const char* const kRanked =
    "SELECT s.player, p.name, s.score, "
    "(SELECT count(*) FROM scores o WHERE o.board = s.board AND o.score > s.score) + 1 "
    "FROM scores s JOIN players p ON p.id = s.player WHERE s.board = ? ";
}  // namespace

std::vector<ScoreRow> GamesStore::Top(const std::string& board, int limit) {
    std::lock_guard lock(mutex_);
    // Scores 900, 700, 700, 500 rank 1, 2, 2, 4; the name only orders the tied rows. The join
    // drops scores whose player has no row in players.
    Statement s(db_, (std::string(kRanked) + "ORDER BY s.score DESC, p.name LIMIT ?").c_str());
    s.Bind(board).Bind(static_cast<int64_t>(limit));
    std::vector<ScoreRow> rows;
    while (s.Step()) rows.push_back({static_cast<int>(s.Int(3)), s.Text(0), s.Text(1), s.Int(2)});
    return rows;
}

std::optional<ScoreRow> GamesStore::RowOf(const std::string& board, const std::string& player) {
    std::lock_guard lock(mutex_);
    // The rank is counted in a subquery over the whole board, so narrowing to one player does not
    // change it.
    Statement s(db_, (std::string(kRanked) + "AND s.player = ?").c_str());
    s.Bind(board).Bind(player);
    if (!s.Step()) return std::nullopt;
    return ScoreRow{static_cast<int>(s.Int(3)), s.Text(0), s.Text(1), s.Int(2)};
}

bool GamesStore::ReportProgress(const std::string& achievement, const std::string& player, double progress,
                                bool add) {
    std::lock_guard lock(mutex_);
    double before = 0;
    {
        // The inner scope finalizes this read before the write below begins. With no row yet, the
        // progress before counts as 0.
        Statement s(db_, "SELECT progress FROM achievements WHERE achievement = ? AND player = ?");
        s.Bind(achievement).Bind(player);
        if (s.Step()) before = s.Real(0);
    }
    // Adding 30 to 80 gives 110, cut to 100. Without add, a report of 40 after 60 stays at 60.
    const double after = std::clamp(add ? before + progress : std::max(before, progress), 0.0, 100.0);
    Statement(db_,
              "INSERT INTO achievements(achievement, player, progress) VALUES(?, ?, ?) "
              "ON CONFLICT(achievement, player) DO UPDATE SET progress = excluded.progress")
        .Bind(achievement)
        .Bind(player)
        .Bind(after)
        .Step();
    // True only on the crossing: 90 to 100 gives true, 100 to 100 gives false. The read and the
    // write share one lock, so two threads cannot both see the crossing.
    return before < 100.0 && after >= 100.0;
}

// Unlocked is not stored but worked out from progress, with the same threshold of 100 as
// ReportProgress; change both together.
std::vector<AchievementRow> GamesStore::Achievements(const std::string& player) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT achievement, progress FROM achievements WHERE player = ? ORDER BY achievement");
    s.Bind(player);
    std::vector<AchievementRow> rows;
    while (s.Step()) rows.push_back({s.Text(0), s.Real(1), s.Real(1) >= 100.0});
    return rows;
}

std::optional<std::string> GamesStore::ReadSave(const std::string& player, const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT data FROM saves WHERE player = ? AND name = ?");
    s.Bind(player).Bind(name);
    // No save gives nullopt, while a save of zero bytes gives an empty string.
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void GamesStore::WriteSave(const std::string& player, const std::string& name, const std::string& bytes) {
    using namespace std::chrono;
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::lock_guard lock(mutex_);
    Statement(db_,
              "INSERT INTO saves(player, name, data, saved_at) VALUES(?, ?, ?, ?) "
              "ON CONFLICT(player, name) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at")
        .Bind(player)
        .Bind(name)
        .BindBlob(bytes)
        .Bind(now)
        .Step();
}
