/*
 * Answers both time requests from the shared clock, so a fixed time shows in each.
 */
#include <httplib.h>

#include "routes.h"
#include "server_context.h"

void AddTimeRoutes(httplib::Server& server, ServerContext& context) {
    server.Get("/time.php", [&context](const httplib::Request&, httplib::Response& res) {
        res.set_content(context.clock.Format("%d-%m-%Y#%H:%M:%S"), "text/plain");
    });
    // Differs from /time.php only in the '/' instead of '#' between date and time.
    server.Get("/dailytime.php", [&context](const httplib::Request&, httplib::Response& res) {
        res.set_content(context.clock.Format("%d-%m-%Y/%H:%M:%S"), "text/plain");
    });
}
