// The social network's development stand-in: one profile from the data folder's
// "social/profile.json" ({"token": ..., "id": ..., "name": ...}; a token there must match the
// one sent), the player's friends ("social/friends.json") and requests ("social/requests.json")
// in the network's list shapes, and each person's picture "social/<id>.png".

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "files.h"
#include "routes.h"
#include "server_context.h"

void AddSocialRoutes(httplib::Server& server, ServerContext& context) {
    server.Post("/social/login", [&context](const httplib::Request& req, httplib::Response& res) {
        using nlohmann::json;
        std::ifstream in(context.data / "social" / "profile.json");
        const json profile = in ? json::parse(in, nullptr, false) : json();
        const json asked = json::parse(req.body, nullptr, false);
        const auto text = [](const json& j, const char* key) {
            return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
        };
        if (!profile.is_object() || (!text(profile, "token").empty() && text(profile, "token") != text(asked, "token"))) {
            res.status = 401;
            res.set_content("sign-in refused\n", "text/plain");
            return;
        }
        res.set_content(json{{"id", text(profile, "id")}, {"name", text(profile, "name")}}.dump(), "application/json");
    });
    for (const char* list : {"friends", "requests"})
        server.Get(std::string("/social/") + list, [&context, list](const httplib::Request&, httplib::Response& res) {
            ServeFile(res, context.data / "social" / (std::string(list) + ".json"), "application/json");
        });
    server.Get("/social/picture", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("id");
        if (!IsPlainName(id)) {
            res.status = 400;
            res.set_content("id missing or not plain\n", "text/plain");
            return;
        }
        ServeFile(res, context.data / "social" / (id + ".png"), "image/png");
    });
}
