#include <httplib.h>

#include "files.h"
#include "routes.h"
#include "server_context.h"

void AddConfigRoutes(httplib::Server& server, ServerContext& context) {
    for (const char* name : {"CommonData.json", "BaseData.json"}) {
        server.Get(std::string("/config/") + name, [&context, name](const httplib::Request&, httplib::Response& res) {
            ServeFile(res, context.data / "config" / name, "application/json");
        });
    }
}
