// The game services: sign-in with a session, leaderboards, achievements and saved games, kept in
// the data folder's "games.db". Every id is a plain name; a request without the player's
// current session is refused.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <random>

#include "files.h"
#include "games_store.h"
#include "routes.h"
#include "server_context.h"

namespace {

using nlohmann::json;

constexpr size_t kMaxIdLength = 64;
constexpr size_t kMaxSaveBytes = 64 * 1024;
constexpr int kLeaderboardRows = 10;

// Also refuses the empty string, which is what Text gives for a missing field, so callers need no
// separate test for absence.
bool IsId(const std::string& s) { return s.size() <= kMaxIdLength && IsPlainName(s); }

// Returns nothing, so a handler can refuse and leave in one return statement.
void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain");
}

void Reply(httplib::Response& res, const json& body) { res.set_content(body.dump(), "application/json"); }

std::string NewSession() {
    std::random_device random;
    char out[33];
    // Four random values of eight hex digits each make 32 characters. Each call also writes a
    // terminator, which the next piece overwrites; the last one lands in out[32], the reason for
    // 33.
    for (int i = 0; i < 4; ++i) std::snprintf(out + i * 8, 9, "%08x", static_cast<unsigned>(random()));
    return out;
}

// The request's fields: a JSON object body for a POST, the query for a GET.
struct Fields {
    // Null instead of an object means that the fields are in the query, even for a POST.
    json body = json::object();
    // Borrowed from the handler's request, so Fields must not outlive the call.
    const httplib::Request* req = nullptr;

    // A missing field and one that is not a string both give empty text.
    std::string Text(const char* key) const {
        if (req->method == "GET" || body.is_null()) return req->get_param_value(key);
        auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // Looks in the JSON body only; with the fields in the query there is never a number.
    std::optional<double> Number(const char* key) const {
        auto it = body.find(key);
        if (it == body.end() || !it->is_number()) return std::nullopt;
        const double v = it->get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
};

// The player of a request with a valid session; refuses it otherwise.
std::optional<Fields> SignedInRequest(GamesStore& store, const httplib::Request& req, httplib::Response& res,
                                      bool jsonBody) {
    Fields f;
    f.req = &req;
    if (jsonBody) {
        f.body = json::parse(req.body, nullptr, false);
        // The comma writes the answer first and then yields nullopt. An empty result therefore
        // means that the response is already filled in, and the caller just returns.
        if (!f.body.is_object()) return Refuse(res, 400, "the body is not a JSON object"), std::nullopt;
    } else {
        // Sends Text to the query, as a GET and the upload of a saved game need.
        f.body = nullptr;
    }
    const std::string player = f.Text("player");
    // The name's form is checked before the store is asked. A bad name is a 400; a session that
    // does not match is a 401.
    if (!IsId(player)) return Refuse(res, 400, "player missing or not plain"), std::nullopt;
    if (!store.SessionValid(player, f.Text("session"))) return Refuse(res, 401, "not signed in"), std::nullopt;
    return f;
}

json RowJson(const ScoreRow& r) {
    return {{"rank", r.rank}, {"player", r.player}, {"name", r.name}, {"score", r.score}};
}

// Signing in is the one route here that cannot go through SignedInRequest, as there is no session
// yet, so it picks the player out of the body itself.
void AddSignIn(httplib::Server& server, GamesStore& store) {
    server.Post("/games/signin", [&store](const httplib::Request& req, httplib::Response& res) {
        const json body = json::parse(req.body, nullptr, false);
        // A body that is no object, or a player that is no string, becomes empty text and is
        // refused by IsId.
        const std::string player = body.is_object() && body.value("player", json()).is_string()
                                       ? body["player"].get<std::string>()
                                       : std::string();
        if (!IsId(player)) return Refuse(res, 400, "player missing or not plain");
        const std::string session = NewSession();
        // The store is given the same session that the client receives; later requests must send
        // it back along with the player.
        Reply(res, {{"player", player}, {"name", store.SignIn(player, session)}, {"session", session}});
    });
    server.Post("/games/signout", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, true);
        if (!f) return;
        store.SignOut(f->Text("player"));
        Reply(res, {{"ok", true}});
    });
}

void AddLeaderboards(httplib::Server& server, GamesStore& store) {
    server.Post("/games/score", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, true);
        if (!f) return;
        const std::string board = f->Text("board");
        const auto score = f->Number("score");
        // 9.0e15 is below 2^53, so every whole score in range is exact as a double and fits
        // int64_t. The cast below drops a fraction: 12.9 is reported as 12.
        if (!IsId(board) || !score || *score < 0 || *score > 9.0e15) return Refuse(res, 400, "board or score bad");
        store.ReportScore(board, f->Text("player"), static_cast<int64_t>(*score));
        Reply(res, {{"ok", true}});
    });
    server.Get("/games/leaderboard", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, false);
        if (!f) return;
        const std::string board = f->Text("board");
        if (!IsId(board)) return Refuse(res, 400, "board missing or not plain");
        json rows = json::array();
        for (const ScoreRow& r : store.Top(board, kLeaderboardRows)) rows.push_back(RowJson(r));
        // Looked up separately from the top rows, so a player below them still gets a row; self is
        // null when the store has none for the player.
        const auto self = store.RowOf(board, f->Text("player"));
        Reply(res, {{"board", board}, {"rows", rows}, {"self", self ? RowJson(*self) : json()}});
    });
}

void AddAchievements(httplib::Server& server, GamesStore& store) {
    server.Post("/games/achievement", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, true);
        if (!f) return;
        const std::string id = f->Text("achievement");
        const auto progress = f->Number("progress");
        const auto steps = f->Number("steps");
        // Equal means both were sent or neither was; exactly one is wanted.
        if (!IsId(id) || progress.has_value() == steps.has_value()) return Refuse(res, 400, "achievement bad");
        // The last argument tells the store which kind of number it gets: {"progress": 50} passes
        // 50 and false, {"steps": 2} passes 2 and true.
        const bool unlocked = store.ReportProgress(id, f->Text("player"), progress ? *progress : *steps, !progress);
        Reply(res, {{"ok", true}, {"newlyUnlocked", unlocked}});
    });
    server.Get("/games/achievements", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, false);
        if (!f) return;
        json rows = json::array();
        for (const AchievementRow& a : store.Achievements(f->Text("player")))
            rows.push_back({{"id", a.id}, {"progress", a.progress}, {"unlocked", a.unlocked}});
        Reply(res, {{"achievements", rows}});
    });
}

void AddSavedGames(httplib::Server& server, GamesStore& store) {
    server.Get("/games/save", [&store](const httplib::Request& req, httplib::Response& res) {
        auto f = SignedInRequest(store, req, res, false);
        if (!f) return;
        const std::string name = f->Text("name");
        if (!IsId(name)) return Refuse(res, 400, "name missing or not plain");
        const auto bytes = store.ReadSave(f->Text("player"), name);
        // A saved game not written yet opens empty, as a new one does.
        res.set_content(bytes.value_or(std::string()), "application/octet-stream");
    });
    server.Post("/games/save", [&store](const httplib::Request& req, httplib::Response& res) {
        // False because the body is the saved game itself, raw bytes; player, session and name
        // come in the query.
        auto f = SignedInRequest(store, req, res, false);
        if (!f) return;
        const std::string name = f->Text("name");
        if (!IsId(name)) return Refuse(res, 400, "name missing or not plain");
        // A save of exactly 65536 bytes still passes.
        if (req.body.size() > kMaxSaveBytes) return Refuse(res, 413, "saved game too large");
        store.WriteSave(f->Text("player"), name, req.body);
        Reply(res, {{"ok", true}});
    });
}

}  // namespace

void AddGamesRoutes(httplib::Server& server, ServerContext& context) {
    // The context owns the store and the handlers keep a reference to it. Replacing it, as a
    // second call would, leaves the earlier handlers with a dangling one.
    context.games = std::make_unique<GamesStore>(context.data / "games.db");
    GamesStore& store = *context.games;
    AddSignIn(server, store);
    AddLeaderboards(server, store);
    AddAchievements(server, store);
    AddSavedGames(server, store);
}
