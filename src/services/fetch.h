#pragma once
// A request a timed routine waits for: start it, then `co_await f->Done()`.

#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/net/net.h"

struct Fetch {
    bool done = false;
    engine::HttpResponse response;

    // Shared, so a completion arriving after the routine has gone writes into a live object.
    static std::shared_ptr<Fetch> Get(const std::string& url, float timeoutSeconds) {
        auto f = std::make_shared<Fetch>();
        if (url.empty()) {
            f->done = true;
            f->response.error = "no services address";
            return f;
        }
        engine::HttpRequest request;
        request.url = url;
        request.connectTimeoutSeconds = timeoutSeconds;
        request.totalTimeoutSeconds = timeoutSeconds;
        engine::Http::Send(std::move(request), [f](const engine::HttpResponse& r) {
            f->response = r;
            f->done = true;
        });
        return f;
    }
    engine::WaitUntil Done() const {
        return engine::WaitUntil{[this] { return done; }};
    }
};
