#include "services/analytics/engine_analytics_handler.h"

void EngineAnalyticsHandler_Vantry::Awake() {
    if (Instance) return;
    Instance = this;
    sdk_ = std::make_unique<AnalyticsSdk>("engine");
}

void EngineAnalyticsHandler_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    sdk_.reset();
}

void EngineAnalyticsHandler_Vantry::TrackEvent(const std::string& page) {
    if (sdk_) sdk_->Log(page);
}

void EngineAnalyticsHandler_Vantry::TrackEvent(const std::string& page, int levelNo) {
    if (sdk_) sdk_->Log(page, engine::DataValue::Members{{page, levelNo}});
}
