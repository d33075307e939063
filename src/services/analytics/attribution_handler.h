#pragma once
// The install-attribution SDK: set up on the first frame with the developer key (a per-build
// setting, never built into the code), the app id and the name of the object its callbacks go
// to; events carry a map of texts. Its local stand-in writes "analytics/attribution.jsonl".

#include <map>
#include <memory>
#include <string>

#include "services/analytics/analytics_sdk.h"

class AttributionHandler : public engine::Component {
public:
    static inline AttributionHandler* Instance = nullptr;
    // The object the SDK's callbacks are addressed to.
    static constexpr const char* kCallbackObject = "PluginManager";

    std::string AttributionDevKey;

    // The event with {name: "Vantry"}.
    void LogEvent(const std::string& eventName);
    void trackEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);

    // What the SDK was set up with; empty until the first frame.
    const std::string& AppId() const { return appId_; }
    const std::string& CallbackObject() const { return callbackObject_; }
    bool HasDevKey() const { return !devKey_.empty(); }
    AnalyticsSdk* Sdk() const { return sdk_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<AttributionHandler>& t);

private:
    std::unique_ptr<AnalyticsSdk> sdk_;
    std::string devKey_;
    std::string appId_;
    std::string callbackObject_;
};
