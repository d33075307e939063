#pragma once
// The start-up connectivity probe: one request to the probe address; connected when it
// answers within `timeOut`, offline on an error or when the time runs out.

#include <functional>
#include <string>

#include "platform/core/core.h"

class InternetHandler : public engine::Component {
public:
    float timeOut = 3.0f;  // seconds
    float timer = 0.0f;
    // A setting: the address whose answer means the network is there ("/ping" on the services
    // server unless a build names another).
    std::string probeUrl = "/ping";

    engine::Routine CheckInternetConnection(std::function<void(bool)> action);

    static void Reflect(engine::TypeBuilder<InternetHandler>& t);
};
