#include "services/internet_handler.h"

#include "services/fetch.h"
#include "services/services_address.h"

engine::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> action) {
    timer = 0.0f;
    // With no services address the fetch is done at once, and the answer is no network.
    const auto probe = Fetch::Get(ServicesAddress::Resolve(probeUrl), timeOut);
    while (!probe->done && timer <= timeOut) {
        timer += engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // No answer in time is no network: the start-up then reads the packaged documents at once.
    action(probe->done && probe->response.ok);
}

void InternetHandler::Reflect(engine::TypeBuilder<InternetHandler>& t) {
    t.Field("timeOut", &InternetHandler::timeOut).Field("probeUrl", &InternetHandler::probeUrl);
}
