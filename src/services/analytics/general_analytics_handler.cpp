#include "services/analytics/general_analytics_handler.h"

#include <algorithm>
#include <filesystem>

#include "platform/app/application.h"
#include "platform/net/net.h"
#include "services/services_address.h"

using engine::Debug;

namespace {
// Events kept for the server while it does not take them; past this the oldest go (the file
// keeps them all).
constexpr size_t kMostWaiting = 2000;
constexpr float kPostTimeout = 10.0f;
}  // namespace

void GeneralAnalyticsHandler_Vantry::Awake() {
    if (Instance) return;
    Instance = this;
    sdk_ = std::make_unique<AnalyticsSdk>("general");
}

void GeneralAnalyticsHandler_Vantry::Start() {
    if (Instance == this) StartCoroutine(CheckAndFixDependencies());
}

void GeneralAnalyticsHandler_Vantry::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    sdk_.reset();
}

engine::Routine GeneralAnalyticsHandler_Vantry::CheckAndFixDependencies() {
    // The answer comes later, as the SDK's does; events logged meanwhile are kept.
    co_await engine::NextFrame{};
    const DependencyStatus status = CheckDependencies();
    if (status != DependencyStatus::Available)
        Debug::LogError(std::string("general analytics: dependencies are not available: ") + StatusName(status) +
                        " (" + std::filesystem::path(sdk_->Path()).parent_path().string() + ")");
}

GeneralAnalyticsHandler_Vantry::DependencyStatus GeneralAnalyticsHandler_Vantry::CheckDependencies() const {
    if (!sdk_) return DependencyStatus::UnavailableMissing;
    std::error_code ec;
    const auto folder = std::filesystem::path(sdk_->Path()).parent_path();
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec) ? DependencyStatus::Available
                                                     : DependencyStatus::UnavailableMissing;
}

const char* GeneralAnalyticsHandler_Vantry::StatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableMissing";
}

void GeneralAnalyticsHandler_Vantry::LogEvent(const std::string& eventName) {
    if (sdk_) Keep(sdk_->Record(eventName));
}

void GeneralAnalyticsHandler_Vantry::LogEvent(const std::string& eventName, int levelNo) {
    if (sdk_) Keep(sdk_->Record(eventName, engine::DataValue::Members{{"level_no", levelNo}}));
}

void GeneralAnalyticsHandler_Vantry::Keep(AnalyticsRecord record) {
    if (pending_.empty()) oldestAt_ = engine::Time::RealtimeSinceStartup();
    pending_.push_back(record);
    sdk_->Log(std::move(record));
    if (pending_.size() > kMostWaiting) {
        pending_.pop_front();
        if (inFlight_ > 0) --inFlight_;
        if (!droppedReported_)
            Debug::LogError("general analytics: the services server takes no batches; the oldest events wait only in " +
                            sdk_->Path());
        droppedReported_ = true;
    }
    if (static_cast<int32_t>(pending_.size()) >= batchSize && engine::Time::RealtimeSinceStartup() >= retryAt_)
        PostBatch();
}

void GeneralAnalyticsHandler_Vantry::Update() {
    const float now = engine::Time::RealtimeSinceStartup();
    if (!pending_.empty() && now - oldestAt_ >= flushSeconds && now >= retryAt_) PostBatch();
}

void GeneralAnalyticsHandler_Vantry::OnApplicationPause(bool paused) {
    if (!paused || !sdk_) return;
    PostBatch();
    sdk_->Flush();
}

void GeneralAnalyticsHandler_Vantry::OnApplicationQuit() {
    if (!sdk_) return;
    PostBatch();
    sdk_->Flush();
}

void GeneralAnalyticsHandler_Vantry::PostBatch() {
    if (posting_ || pending_.empty()) return;
    const std::string url = ServicesAddress::Resolve(batchPath);
    if (url.empty()) {
        // No server in this build: the file is the whole record.
        pending_.clear();
        return;
    }
    inFlight_ = pending_.size();
    engine::DataValue events = engine::DataValue::MakeArray();
    for (const AnalyticsRecord& r : pending_) events.Push(r.ToValue());
    engine::DataValue body = engine::DataValue::MakeObject();
    body.Set("game", engine::Application::Identifier());
    body.Set("events", std::move(events));

    engine::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = body.ToJson();
    request.connectTimeoutSeconds = kPostTimeout;
    request.totalTimeoutSeconds = kPostTimeout;
    posting_ = true;
    engine::Ref<GeneralAnalyticsHandler_Vantry> self(this);
    engine::Http::Send(std::move(request), [self, url](const engine::HttpResponse& r) {
        if (GeneralAnalyticsHandler_Vantry* handler = self.Get()) handler->OnPosted(r, url);
    });
}

void GeneralAnalyticsHandler_Vantry::OnPosted(const engine::HttpResponse& r, const std::string& url) {
    posting_ = false;
    const float now = engine::Time::RealtimeSinceStartup();
    if (!r.ok) {
        // Kept, and sent again with the next batch once the wait is over.
        Debug::LogError("general analytics: " + url + ": " + r.error);
        retryAt_ = now + flushSeconds;
        return;
    }
    droppedReported_ = false;
    retryAt_ = 0.0f;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(inFlight_, pending_.size())));
    inFlight_ = 0;
    oldestAt_ = now;
}

void GeneralAnalyticsHandler_Vantry::Reflect(engine::TypeBuilder<GeneralAnalyticsHandler_Vantry>& t) {
    t.Field("batchSize", &GeneralAnalyticsHandler_Vantry::batchSize)
        .Field("flushSeconds", &GeneralAnalyticsHandler_Vantry::flushSeconds)
        .Field("batchPath", &GeneralAnalyticsHandler_Vantry::batchPath)
        .Method("PostBatch", &GeneralAnalyticsHandler_Vantry::PostBatch);
}
