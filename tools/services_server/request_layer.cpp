/*
 * Hooks that run around the routes: one before routing, which counts the request and may answer
 * it, and one that logs the answer. Unhandled passes a request on to its route, and Handled ends
 * it here.
 */
#include <httplib.h>

#include <cstdio>

#include "routes.h"
#include "server_context.h"

namespace {

bool IsControlPath(const std::string& path) { return path.rfind("/control/", 0) == 0; }

bool FromLoopback(const httplib::Request& req) { return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1"; }

}  // namespace

void InstallRequestLayer(httplib::Server& server, ServerContext& context) {
    server.set_pre_routing_handler([&context](const httplib::Request& req, httplib::Response& res) {
        // Counted first, so refused and faulted requests are in the hits too.
        context.hits.Add(req.path);
        // Control paths return before the fault lookup, so a fault set on one has no effect.
        if (IsControlPath(req.path)) {
            if (FromLoopback(req)) return httplib::Server::HandlerResponse::Unhandled;
            res.status = 403;
            res.set_content("control only from this machine\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        const Fault fault = context.faults.For(req.path);
        if (fault == Fault::None) return httplib::Server::HandlerResponse::Unhandled;
        AnswerWithFault(fault, req.path, res, context.stopping);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
}
