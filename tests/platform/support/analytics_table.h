#pragma once
// The rows the services server stored in its analytics table, read back for tests.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct StoredRow {
    std::string game, sink, event, parameters;
};

// The rows of the server's analytics table, oldest first; none when there is no table yet.
inline std::vector<StoredRow> StoredAnalytics(const std::filesystem::path& db) {
    std::vector<StoredRow> rows;
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(conn, 2000);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(conn, "SELECT game, sink, event, parameters FROM analytics_events ORDER BY id", -1, &q,
                               nullptr) == SQLITE_OK) {
            auto text = [q](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, i))); };
            while (sqlite3_step(q) == SQLITE_ROW) rows.push_back({text(0), text(1), text(2), text(3)});
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(conn);
    return rows;
}

}  // namespace testing_support
