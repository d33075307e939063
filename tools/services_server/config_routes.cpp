#include <httplib.h>

#include "files.h"
#include "routes.h"
#include "server_context.h"

namespace {

// Documents name the server's own pictures as "{{server}}/pictures/...", so one data folder
// serves on whatever port the server was given.
constexpr std::string_view kServerMark = "{{server}}";

void FillInServer(std::string& body, const std::string& self) {
    for (size_t at = body.find(kServerMark); at != std::string::npos; at = body.find(kServerMark, at + self.size()))
        body.replace(at, kServerMark.size(), self);
}

}  // namespace

void AddConfigRoutes(httplib::Server& server, ServerContext& context) {
    for (const char* name : {"CommonData.json", "BaseData.json"}) {
        server.Get(std::string("/config/") + name, [&context, name](const httplib::Request& req, httplib::Response& res) {
            ServeFile(res, context.data / "config" / name, "application/json");
            if (res.status != 404) FillInServer(res.body, "http://" + req.get_header_value("Host"));
        });
    }
}
