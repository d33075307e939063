#pragma once
// HTTP for the game and its services: requests run on a worker thread of the engine's own and
// complete on the main thread, during the frame's update, through the callback given. Every
// request is bounded (connect and total timeouts, a body size cap, a few redirects at most),
// verifies TLS, and goes only to https addresses, or to http on a loopback address (the local
// services server of development and tests). A status outside 200-299 is a failure, never a
// body. Requests still running when the engine goes are cancelled and never complete.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string body;            // sent with a POST
    std::string contentType = "application/json";
    // When set, a successful body goes to this file (written beside it, then renamed) instead
    // of HttpResponse::body.
    std::string downloadPath;
    float connectTimeoutSeconds = 5.0f;
    float totalTimeoutSeconds = 15.0f;
    size_t maxBytes = 8u << 20;
    int maxRedirects = 3;
};

struct HttpResponse {
    bool ok = false;     // a 2xx status with a whole body within the cap
    int status = 0;      // the HTTP status; 0 when none arrived
    std::string body;    // the body when ok (empty for a download)
    std::string error;   // why not ok, one line: "timed out after 15 s", "status 500", ...
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

class Http {
public:
    // Queues the request on the current engine; done runs on the main thread once, in the
    // update of a later frame. A refused address completes (not ok) on the next frame.
    static void Send(HttpRequest request, HttpCompletion done);
    static void Get(const std::string& url, HttpCompletion done);
    static void Post(const std::string& url, std::string body, HttpCompletion done);
    static void Download(const std::string& url, const std::string& path, HttpCompletion done);

    // An address requests may go to: https, or http to 127.0.0.1, ::1 or localhost. why says
    // what is wrong with one that may not.
    static bool AddressAllowed(const std::string& url, std::string* why = nullptr);

    // Requests of the current engine sent and not yet completed.
    static int Pending();
};

}  // namespace engine
