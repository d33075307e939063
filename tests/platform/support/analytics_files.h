#pragma once
// What the analytics stand-ins left behind, read back for tests: the JSON lines of an SDK's
// file, and the rows the services server stored.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace testing_support {

// Every line of the file parsed; a line that does not parse is a null value.
inline std::vector<engine::DataValue> AnalyticsLines(const std::filesystem::path& file) {
    std::vector<engine::DataValue> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::string error;
        lines.push_back(engine::DataValue::Parse(line, &error));
    }
    return lines;
}

// The events' names, in order.
inline std::vector<std::string> EventNames(const std::vector<engine::DataValue>& lines) {
    std::vector<std::string> names;
    for (const engine::DataValue& v : lines) {
        const engine::DataValue* event = v.Find("event");
        names.push_back(event && event->IsString() ? event->AsString() : "(not an event)");
    }
    return names;
}

// A line's parameters as compact JSON ("" when it has none).
inline std::string Parameters(const engine::DataValue& line) {
    const engine::DataValue* p = line.Find("parameters");
    return p ? p->ToJson() : std::string();
}

struct StoredRow {
    std::string game, sink, event, parameters;
};

// The rows of the server's analytics table, oldest first; none when there is no table yet.
inline std::vector<StoredRow> StoredAnalytics(const std::filesystem::path& db) {
    std::vector<StoredRow> rows;
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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
