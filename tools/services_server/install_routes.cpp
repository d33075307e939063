#include <httplib.h>

#include <fstream>

#include "files.h"
#include "routes.h"
#include "server_context.h"

void AddInstallRoutes(httplib::Server& server, ServerContext& context) {
    server.Get("/gamedownload/installcount.php", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("gamesid");
        // Plain ids only, so no request can write a line of its own making into the log.
        if (!IsPlainName(id)) {
            res.status = 400;
            res.set_content("gamesid missing or not plain\n", "text/plain");
            return;
        }
        context.installs.Add(id);
        {
            std::lock_guard lock(context.installLog);
            std::ofstream(context.data / "installs.log", std::ios::app) << id << '\n';
        }
        res.set_content("ok", "text/plain");
    });
}
