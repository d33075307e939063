/*
 * Changes the running server's behaviour and reads its counters. The POST handlers parse a JSON
 * body, check it and put the result in the shared ServerContext; the GET handlers return a count
 * as plain text. Bad input is answered with 400 and a reason, a change that was made with "ok".
 */
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "routes.h"
#include "server_context.h"

namespace {

// Returns nothing, so a handler can answer and leave in one return statement.
void BadRequest(httplib::Response& res, const std::string& why) {
    res.status = 400;
    res.set_content(why + "\n", "text/plain");
}

void SetFault(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    // Bad JSON gives a discarded value instead of an exception. The object test then guards
    // value(), which throws on other types.
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (!json.is_object() || !json.value("path", nlohmann::json()).is_string() ||
        !json.value("fault", nlohmann::json()).is_string())
        return BadRequest(res, R"(want {"path": "/...", "fault": "none|hang|..."})");
    // "none" is a known name as well; setting it removes the path's fault. Paths are matched
    // whole, not by prefix.
    const auto fault = ParseFault(json["fault"].get<std::string>());
    if (!fault) return BadRequest(res, "unknown fault " + json["fault"].get<std::string>());
    context.faults.Set(json["path"].get<std::string>(), *fault);
    res.set_content("ok", "text/plain");
}

void SetClock(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    // Null has a meaning here, so the key's presence is tested: {"time": null} returns to the real
    // clock, while {} is refused.
    if (!json.is_object() || !json.contains("time")) return BadRequest(res, R"(want {"time": "dd-MM-yyyy#HH:mm:ss"} or null)");
    const auto& time = json["time"];
    if (time.is_null()) context.clock.UseRealTime();
    else if (!time.is_string() || !context.clock.Fix(time.get<std::string>()))
        return BadRequest(res, "time is not dd-MM-yyyy#HH:mm:ss: " + time.dump());
    res.set_content("ok", "text/plain");
}

// {"available": bool, "seconds": video length, "closeAfter": interstitial wait}, each optional.
void SetAdverts(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (!json.is_object()) return BadRequest(res, R"(want {"available": true|false, "seconds": 1-60, "closeAfter": 1-60})");
    // Three outcomes: no value when the key is absent, -1 when it is bad, otherwise the number. -1
    // cannot be mistaken for a setting because those start at 1: 0.5 gives -1 and so a 400, 30
    // gives 30.
    auto seconds = [&](const char* key) -> std::optional<double> {
        if (!json.contains(key)) return std::nullopt;
        const auto& v = json[key];
        if (!v.is_number() || v.get<double>() < 1 || v.get<double>() > 60) return -1.0;
        return v.get<double>();
    };
    const auto video = seconds("seconds"), close = seconds("closeAfter");
    if ((video && *video < 0) || (close && *close < 0)) return BadRequest(res, "seconds and closeAfter are 1-60");
    if (json.contains("available") && !json["available"].is_boolean()) return BadRequest(res, "available is true or false");
    // Storing starts only after all three fields have passed, so a bad closeAfter leaves available
    // as it was. Absent fields keep their values.
    if (json.contains("available")) context.adverts.available = json["available"].get<bool>();
    if (video) context.adverts.videoSeconds = *video;
    if (close) context.adverts.closeAfterSeconds = *close;
    res.set_content("ok", "text/plain");
}

}  // namespace

void AddControlRoutes(httplib::Server& server, ServerContext& context) {
    server.Post("/control/fault",
                [&context](const httplib::Request& req, httplib::Response& res) { SetFault(context, req, res); });
    server.Post("/control/clock",
                [&context](const httplib::Request& req, httplib::Response& res) { SetClock(context, req, res); });
    server.Post("/control/adverts",
                [&context](const httplib::Request& req, httplib::Response& res) { SetAdverts(context, req, res); });
    server.Get("/control/hits", [&context](const httplib::Request& req, httplib::Response& res) {
        // Without the parameter, the key looked up is the empty string.
        res.set_content(std::to_string(context.hits.Get(req.get_param_value("path"))), "text/plain");
    });
    server.Get("/control/installs", [&context](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(context.installs.Get(req.get_param_value("gamesid"))), "text/plain");
    });
}
