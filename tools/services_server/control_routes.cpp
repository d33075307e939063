#include <httplib.h>

#include <nlohmann/json.hpp>

#include "routes.h"
#include "server_context.h"

namespace {

void BadRequest(httplib::Response& res, const std::string& why) {
    res.status = 400;
    res.set_content(why + "\n", "text/plain");
}

void SetFault(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (!json.is_object() || !json.value("path", nlohmann::json()).is_string() ||
        !json.value("fault", nlohmann::json()).is_string())
        return BadRequest(res, R"(want {"path": "/...", "fault": "none|hang|..."})");
    const auto fault = ParseFault(json["fault"].get<std::string>());
    if (!fault) return BadRequest(res, "unknown fault " + json["fault"].get<std::string>());
    context.faults.Set(json["path"].get<std::string>(), *fault);
    res.set_content("ok", "text/plain");
}

void SetClock(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (!json.is_object() || !json.contains("time")) return BadRequest(res, R"(want {"time": "dd-MM-yyyy#HH:mm:ss"} or null)");
    const auto& time = json["time"];
    if (time.is_null()) context.clock.UseRealTime();
    else if (!time.is_string() || !context.clock.Fix(time.get<std::string>()))
        return BadRequest(res, "time is not dd-MM-yyyy#HH:mm:ss: " + time.dump());
    res.set_content("ok", "text/plain");
}

}  // namespace

void AddControlRoutes(httplib::Server& server, ServerContext& context) {
    server.Post("/control/fault",
                [&context](const httplib::Request& req, httplib::Response& res) { SetFault(context, req, res); });
    server.Post("/control/clock",
                [&context](const httplib::Request& req, httplib::Response& res) { SetClock(context, req, res); });
    server.Get("/control/hits", [&context](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(context.hits.Get(req.get_param_value("path"))), "text/plain");
    });
    server.Get("/control/installs", [&context](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(context.installs.Get(req.get_param_value("gamesid"))), "text/plain");
    });
}
