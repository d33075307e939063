#pragma once
// The local stand-in of one analytics SDK: every event it is handed becomes a JSON line in
// "analytics/NAME.jsonl" under the data folder. A failure of the file is one error line (per
// kind of failure) and costs no event anything else.

#include <memory>
#include <string>

#include "services/analytics/analytics_log_file.h"

class AnalyticsSdk {
public:
    explicit AnalyticsSdk(const char* name);

    // An event stamped now under this SDK's name.
    AnalyticsRecord Record(std::string event, engine::DataValue parameters = {}) const;
    void Log(AnalyticsRecord record);
    void Log(std::string event, engine::DataValue parameters = {}) { Log(Record(std::move(event), std::move(parameters))); }
    void Flush() { file_->Flush(); }

    const char* Name() const { return name_; }
    const std::string& Path() const { return file_->Path(); }
    // The data folder's analytics file of an SDK.
    static std::string PathFor(const char* name);

private:
    const char* name_;
    std::unique_ptr<AnalyticsLogFile> file_;
};
