#include "services/internet_handler.h"

#include <memory>

#include "platform/net/net.h"
#include "services/services_address.h"

engine::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> action) {
    timer = 0.0f;
    const std::string url = ServicesAddress::Resolve(probeUrl);
    if (url.empty()) {
        action(false);
        co_return;
    }
    struct Probe {
        bool done = false;
        bool ok = false;
    };
    auto probe = std::make_shared<Probe>();
    engine::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = timeOut;
    request.totalTimeoutSeconds = timeOut;
    engine::Http::Send(request, [probe](const engine::HttpResponse& r) {
        probe->done = true;
        probe->ok = r.ok;
    });
    while (!probe->done && timer <= timeOut) {
        timer += engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // No answer in time is no network: the start-up then reads the packaged documents at once.
    action(probe->done && probe->ok);
}

void InternetHandler::Reflect(engine::TypeBuilder<InternetHandler>& t) {
    t.Field("timeOut", &InternetHandler::timeOut).Field("probeUrl", &InternetHandler::probeUrl);
}
