/*
 * Talks to the services server for sign-in, scores, achievements, leaderboards and saved games.
 * Authenticate must succeed first: it stores the player and session that the other requests carry,
 * in the body for PostSigned and in the query for loads and saves. Each request answers through
 * its callback, which runs at once with a failure when there is no address or no sign-in, and
 * otherwise when the reply arrives.
 */
#include "services/game_services_client.h"

#include <random>

#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "services/services_address.h"
#include "services/url_text.h"

using engine::DataValue;
using engine::Debug;

namespace {

// This device's player, made once and kept.
constexpr const char* kPlayerKey = "games_player_id";

std::string DevicePlayer() {
    std::string id = engine::PlayerPrefs::GetString(kPlayerKey);
    if (!id.empty()) return id;
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    // Each digit carries 4 bits, so 24 of them make a 96-bit id; 16 divides the generator's range
    // evenly, so no digit is favoured.
    for (int i = 0; i < 24; ++i) id += kHex[random() % 16];
    engine::PlayerPrefs::SetString(kPlayerKey, id);
    return id;
}

// A failed request, text that does not parse and JSON that is not an object all end as the same
// non-object value, so callers need one check.
DataValue ParseObject(const engine::HttpResponse& r) {
    std::string error;
    DataValue v = r.ok ? DataValue::Parse(r.body, &error) : DataValue();
    return v.IsObject() ? v : DataValue();
}

double NumberOf(const DataValue& v, const char* key) {
    const DataValue* f = v.IsObject() ? v.Find(key) : nullptr;
    return f && f->IsNumber() ? f->AsNumber() : 0.0;
}

// A row that is not an object gives nothing, while a missing rank or score reads as 0. The last
// field marks the row that belongs to `player`.
std::optional<LeaderboardRow> RowOf(const DataValue& v, const std::string& player) {
    if (!v.IsObject()) return std::nullopt;
    return LeaderboardRow{static_cast<int>(NumberOf(v, "rank")), v.TextAt("name"),
                          static_cast<int64_t>(NumberOf(v, "score")), v.TextAt("player") == player};
}

}  // namespace

void GameServicesClient::Authenticate(AuthDone done) {
    // An inactive client leaves the address empty as well, so the next line looks at `active_`
    // again to name the right reason.
    const std::string url = active_ ? ServicesAddress::Resolve("/games/signin") : std::string();
    if (url.empty()) return done(false, active_ ? "no services address" : "not initialized");
    state_->player = DevicePlayer();
    DataValue body = DataValue::MakeObject();
    body.Set("player", state_->player);
    // The callback holds the shared state and a copy of the log flag instead of `this`, so a reply
    // that outlives the client still writes into a live object.
    std::shared_ptr<State> state = state_;
    const bool log = debugLog_;
    engine::Http::Post(url, body.ToJson(), [state, log, done](const engine::HttpResponse& r) {
        const DataValue answer = ParseObject(r);
        state->session = answer.TextAt("session");
        state->name = answer.TextAt("name");
        // The session decides success: a good status without one is still a failure. The
        // callback's text is the player's name on success and the reason otherwise.
        const bool ok = !state->session.empty();
        if (log) Debug::Log("game services: sign-in " + std::string(ok ? "done" : "failed"));
        done(ok, ok ? state->name : (r.ok ? "the answer is not a sign-in" : r.error));
    });
}

void GameServicesClient::SignOut() {
    if (Authenticated()) {
        DataValue body = DataValue::MakeObject();
        // Sent before the session is cleared, because PostSigned copies it into the body. The
        // result is ignored, so the local sign-out does not wait for the server.
        PostSigned("/games/signout", std::move(body), [](bool) {});
    }
    state_->session.clear();
}

std::string GameServicesClient::SignedQuery() const {
    // Encoding keeps a value from breaking up the query: "a&b" travels as "a%26b".
    return "player=" + PercentEncode(state_->player) + "&session=" + PercentEncode(state_->session);
}

void GameServicesClient::PostSigned(const std::string& path, DataValue body, Done done) const {
    const std::string url = ServicesAddress::Resolve(path);
    if (url.empty() || !Authenticated()) return done(false);
    body.Set("player", state_->player);
    body.Set("session", state_->session);
    // True means the server answered with success; the reply's body is not read.
    engine::Http::Post(url, body.ToJson(), [done](const engine::HttpResponse& r) { done(r.ok); });
}

void GameServicesClient::ReportScore(const std::string& board, int64_t score, Done done) {
    DataValue body = DataValue::MakeObject();
    body.Set("board", board);
    // Numbers travel as doubles, which hold whole scores exactly up to 9007199254740992.
    body.Set("score", static_cast<double>(score));
    PostSigned("/games/score", std::move(body), std::move(done));
}

void GameServicesClient::ReportProgress(const std::string& achievement, double progress, Done done) {
    DataValue body = DataValue::MakeObject();
    body.Set("achievement", achievement);
    body.Set("progress", progress);
    PostSigned("/games/achievement", std::move(body), std::move(done));
}

void GameServicesClient::IncrementAchievement(const std::string& achievement, int steps, Done done) {
    DataValue body = DataValue::MakeObject();
    body.Set("achievement", achievement);
    // Goes to the same path as ReportProgress; the field name, "steps" or "progress", tells a step
    // count from a progress value.
    body.Set("steps", static_cast<double>(steps));
    PostSigned("/games/achievement", std::move(body), std::move(done));
}

void GameServicesClient::LoadLeaderboard(const std::string& board,
                                         std::function<void(bool, LeaderboardPage)> done) const {
    const std::string url = ServicesAddress::Resolve("/games/leaderboard?board=" + PercentEncode(board) + "&" +
                                                     SignedQuery());
    if (url.empty() || !Authenticated()) return done(false, {});
    // Copied now, so the rows are matched against the player who asked even if the state changes
    // before the reply.
    const std::string player = state_->player;
    engine::Http::Get(url, [player, done](const engine::HttpResponse& r) {
        const DataValue answer = ParseObject(r);
        const DataValue* rows = answer.IsObject() ? answer.Find("rows") : nullptr;
        // A missing list fails the load, but an empty one is a success with no rows. Single rows
        // that are not objects are skipped without failing the page.
        if (!rows || !rows->IsArray()) return done(false, {});
        LeaderboardPage page;
        for (const DataValue& row : rows->AsArray())
            if (auto read = RowOf(row, player)) page.rows.push_back(*read);
        // Read apart from the rows, so the player's own standing can arrive even when the listed
        // rows do not include it.
        if (const DataValue* self = answer.Find("self")) page.self = RowOf(*self, player);
        done(true, std::move(page));
    });
}

void GameServicesClient::LoadAchievements(std::function<void(bool, std::vector<AchievementState>)> done) const {
    const std::string url = ServicesAddress::Resolve("/games/achievements?" + SignedQuery());
    if (url.empty() || !Authenticated()) return done(false, {});
    engine::Http::Get(url, [done](const engine::HttpResponse& r) {
        const DataValue answer = ParseObject(r);
        const DataValue* list = answer.IsObject() ? answer.Find("achievements") : nullptr;
        if (!list || !list->IsArray()) return done(false, {});
        std::vector<AchievementState> out;
        for (const DataValue& a : list->AsArray()) {
            const DataValue* unlocked = a.IsObject() ? a.Find("unlocked") : nullptr;
            // Only a JSON true counts as unlocked; a missing field, 1 or "true" leaves the
            // achievement locked.
            out.push_back({a.TextAt("id"), NumberOf(a, "progress"), unlocked && unlocked->IsBool() && unlocked->AsBool()});
        }
        done(true, std::move(out));
    });
}

void GameServicesClient::OpenSavedGame(const std::string& name, std::function<void(bool, std::string)> done) const {
    const std::string url = ServicesAddress::Resolve("/games/save?name=" + PercentEncode(name) + "&" + SignedQuery());
    if (url.empty() || !Authenticated()) return done(false, {});
    // The body is handed over unparsed. Success with empty text differs from a failed load, and
    // MergeCloudSave reads empty text as no cloud copy.
    engine::Http::Get(url, [done](const engine::HttpResponse& r) { done(r.ok, r.ok ? r.body : std::string()); });
}

void GameServicesClient::CommitUpdate(const std::string& name, const std::string& bytes, Done done) const {
    const std::string url = ServicesAddress::Resolve("/games/save?name=" + PercentEncode(name) + "&" + SignedQuery());
    if (url.empty() || !Authenticated()) return done(false);
    engine::HttpRequest request;
    request.url = url;
    request.method = "POST";
    // The save's bytes fill the whole body, so name, player and session travel in the query
    // instead of being added as PostSigned does.
    request.body = bytes;
    request.contentType = "application/octet-stream";
    engine::Http::Send(std::move(request), [done](const engine::HttpResponse& r) { done(r.ok); });
}
