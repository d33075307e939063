#include "services/analytics/attribution_handler.h"

#include "platform/app/application.h"

void AttributionHandler::Awake() {
    if (Instance) return;
    Instance = this;
    sdk_ = std::make_unique<AnalyticsSdk>("attribution");
}

void AttributionHandler::Start() {
    if (Instance != this) return;
    devKey_ = AttributionDevKey;
    appId_ = engine::Application::Identifier();
    callbackObject_ = kCallbackObject;
    // The key is a secret of the build: never written to the log or the event files.
    if (devKey_.empty()) engine::Debug::Log("attribution: no developer key set; events stay on this device");
}

void AttributionHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    sdk_.reset();
}

void AttributionHandler::LogEvent(const std::string& eventName) { trackEvent(eventName, {{eventName, "Vantry"}}); }

void AttributionHandler::trackEvent(const std::string& eventName,
                                    const std::map<std::string, std::string>& eventValues) {
    if (!sdk_) return;
    engine::DataValue::Members values;
    values.reserve(eventValues.size());
    for (const auto& [name, value] : eventValues) values.emplace_back(name, value);
    sdk_->Log(eventName, std::move(values));
}

void AttributionHandler::Reflect(engine::TypeBuilder<AttributionHandler>& t) {
    t.Field("AttributionDevKey", &AttributionHandler::AttributionDevKey);
}
