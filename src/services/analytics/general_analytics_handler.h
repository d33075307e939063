#pragma once
// The general analytics SDK: events by name, a level form carrying the integer parameter
// "level_no". Its local stand-in writes "analytics/general.jsonl" and also posts the events in
// batches to the services server (every batchSize events, flushSeconds after the oldest one
// waiting, and when the app pauses or quits). A batch the server did not take is sent again
// with the next one.

#include <deque>
#include <memory>
#include <string>

#include "platform/net/net.h"
#include "services/analytics/analytics_sdk.h"

class GeneralAnalyticsHandler_Vantry : public engine::Component {
public:
    // What the SDK's dependency check answers.
    enum class DependencyStatus { Available, UnavailableMissing };

    static inline GeneralAnalyticsHandler_Vantry* Instance = nullptr;

    int32_t batchSize = 20;
    float flushSeconds = 30.0f;
    // A path on the services server, or an address of its own.
    std::string batchPath = "/analytics/batch";

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, int levelNo);

    // Sends what waits, unless a batch is already on its way.
    void PostBatch();
    // The stand-in's check: the data folder can hold its file.
    DependencyStatus CheckDependencies() const;
    static const char* StatusName(DependencyStatus status);

    AnalyticsSdk* Sdk() const { return sdk_.get(); }
    size_t Waiting() const { return pending_.size(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GeneralAnalyticsHandler_Vantry>& t);

private:
    void Keep(AnalyticsRecord record);
    engine::Routine CheckAndFixDependencies();
    void OnPosted(const engine::HttpResponse& r, const std::string& url);

    std::unique_ptr<AnalyticsSdk> sdk_;
    std::deque<AnalyticsRecord> pending_;
    float oldestAt_ = 0.0f;  // real time when the oldest waiting event came
    float retryAt_ = 0.0f;   // real time before which a refused batch is not sent again
    size_t inFlight_ = 0;    // the oldest waiting events, which the batch on its way holds
    bool posting_ = false;
    bool droppedReported_ = false;
};
