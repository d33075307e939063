/*
 * Stamps events with the time and the SDK's name and queues them for that SDK's own log file.
 */
#include "services/analytics/analytics_sdk.h"

#include "platform/app/application.h"

std::string AnalyticsSdk::PathFor(const char* name) {
    return engine::Application::PersistentDataPath() + "/analytics/" + name + ".jsonl";
}

AnalyticsSdk::AnalyticsSdk(const char* name) : name_(name), file_(std::make_unique<AnalyticsLogFile>(PathFor(name))) {}

AnalyticsRecord AnalyticsSdk::Record(std::string event, engine::DataValue parameters) const {
    return {std::chrono::system_clock::now(), name_, std::move(event), std::move(parameters)};
}

void AnalyticsSdk::Log(AnalyticsRecord record) {
    // The writer fails on its own thread, so its error is picked up here, when a later event is
    // logged.
    if (std::string error = file_->TakeError(); !error.empty()) engine::Debug::LogError("analytics: " + error);
    file_->Append(std::move(record));
}
