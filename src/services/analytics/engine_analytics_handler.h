#pragma once
// The engine's analytics service: custom events by name, a level form carrying
// {name: level} as a number. Its local stand-in writes "analytics/engine.jsonl".

#include <memory>
#include <string>

#include "services/analytics/analytics_sdk.h"

class EngineAnalyticsHandler_Vantry : public engine::Component {
public:
    static inline EngineAnalyticsHandler_Vantry* Instance = nullptr;

    void TrackEvent(const std::string& page);
    void TrackEvent(const std::string& page, int levelNo);

    AnalyticsSdk* Sdk() const { return sdk_.get(); }

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<EngineAnalyticsHandler_Vantry>&) {}

private:
    std::unique_ptr<AnalyticsSdk> sdk_;
};
