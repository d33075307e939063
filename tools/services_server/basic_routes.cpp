#include <httplib.h>

#include "routes.h"

void AddBasicRoutes(httplib::Server& server, ServerContext&) {
    server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    // Sends the body back with its content type: a client's POST seen from the other side.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, req.get_header_value("Content-Type"));
    });
    // A chain of N redirects on this server ending in "arrived": a client's following of them.
    server.Get(R"(/redirect/(\d{1,3}))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left == 0) res.set_content("arrived", "text/plain");
        else res.set_redirect("/redirect/" + std::to_string(left - 1), 302);
    });
}
