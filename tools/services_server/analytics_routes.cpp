/*
 * Accepts batches of analytics events over HTTP and passes them to the store. ReadBatch checks the
 * whole body before anything is written, so one bad event refuses its batch. A bad batch answers
 * 400 and a failed write 500, each with the reason as text.
 */
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "analytics_store.h"
#include "files.h"
#include "routes.h"
#include "server_context.h"

namespace {

// A limit for one batch: 1000 events pass, 1001 are refused.
constexpr size_t kMostEvents = 1000;
constexpr size_t kLongestText = 256;

// Returns false so that a check can set the reason and fail in one statement.
bool Refuse(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
bool ShortText(const nlohmann::json& v) { return v.is_string() && v.get_ref<const std::string&>().size() <= kLongestText; }

// The batch's events, or why it is not one: {"game": ID, "events": [{"time", "sink", "event",
// "parameters": {...}}, ...]}.
bool ReadBatch(const std::string& body, std::vector<StoredEvent>& out, std::string& why) {
    // With false as the last argument a syntax error throws nothing; it gives a discarded value,
    // which fails the object test next.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("game") || !json["game"].is_string() ||
        !IsPlainName(json["game"].get<std::string>()))
        return Refuse(why, "want {\"game\": a plain id, \"events\": [...]}");
    // A missing list becomes null and is refused, while an empty list passes.
    const auto& events = json.value("events", nlohmann::json());
    if (!events.is_array() || events.size() > kMostEvents)
        return Refuse(why, "events must be a list of at most " + std::to_string(kMostEvents));
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        // The object test must come first, because value() throws on anything else.
        if (!e.is_object() || !ShortText(e.value("time", nlohmann::json())) ||
            !ShortText(e.value("sink", nlohmann::json())) || !ShortText(e.value("event", nlohmann::json())) ||
            !e.value("parameters", nlohmann::json()).is_object())
            return Refuse(why, "event " + std::to_string(i) + " is not {time, sink, event, parameters}");
        out.push_back({json["game"].get<std::string>(), e["time"].get<std::string>(), e["sink"].get<std::string>(),
                       e["event"].get<std::string>(), e["parameters"].dump()});
    }
    return true;
}

}  // namespace

void AddAnalyticsRoutes(httplib::Server& server, ServerContext& context) {
    // The handler shares ownership, so the store lives as long as the route does.
    auto store = std::make_shared<AnalyticsStore>(context.data / "analytics.db");
    server.Post("/analytics/batch", [store](const httplib::Request& req, httplib::Response& res) {
        std::vector<StoredEvent> events;
        std::string why;
        if (!ReadBatch(req.body, events, why)) {
            res.status = 400;
            return res.set_content(why + "\n", "text/plain");
        }
        if (!store->Add(events, why)) {
            res.status = 500;
            return res.set_content(why + "\n", "text/plain");
        }
        res.set_content("ok", "text/plain");
    });
}
