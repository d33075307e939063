/*
 * Formats an analytics record as a JSON object with its time in UTC.
 */
#include "services/analytics/analytics_record.h"

#include <cstdio>
#include <ctime>

std::string IsoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // 1714564800123 ms splits into 1714564800 s, which gives the date and time, and a remainder of
    // 123 for the milliseconds.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

engine::DataValue AnalyticsRecord::ToValue() const {
    engine::DataValue v = engine::DataValue::MakeObject();
    v.Set("time", IsoTime(time));
    v.Set("sink", sink);
    v.Set("event", event);
    // A record made without parameters holds no object, so an empty one is written and readers
    // find the key in each line.
    v.Set("parameters", parameters.IsObject() ? parameters : engine::DataValue::MakeObject());
    return v;
}
