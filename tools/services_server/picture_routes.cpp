/*
 * Serves image files from the data folder's pictures directory, with a content type chosen by the
 * file's extension.
 */
#include <httplib.h>

#include "files.h"
#include "routes.h"
#include "server_context.h"

namespace {

std::string ContentTypeOf(const std::string& name) {
    const auto dot = name.rfind('.');
    // The comparison is case-sensitive, so "a.PNG" and a name without a dot both get the general
    // binary type.
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

void AddPictureRoutes(httplib::Server& server, ServerContext& context) {
    server.Get(R"(/pictures/(.*))", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        // The route's pattern also matches slashes, so the name must be checked before it is
        // joined to the folder path.
        if (!IsPlainName(name)) {
            res.status = 400;
            res.set_content("bad picture name\n", "text/plain");
            return;
        }
        ServeFile(res, context.data / "pictures" / name, ContentTypeOf(name));
    });
}
