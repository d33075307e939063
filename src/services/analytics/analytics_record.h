#pragma once
// One analytics event as the local stand-ins of the analytics SDKs keep it: when it happened,
// which SDK took it, its name and its parameters. It becomes one JSON line in the SDK's file
// and, for the general analytics SDK, one entry of a batch posted to the services server.

#include <chrono>
#include <string>

#include "platform/core/core.h"

struct AnalyticsRecord {
    std::chrono::system_clock::time_point time;
    const char* sink = "";  // the SDK's name, a constant
    std::string event;
    engine::DataValue parameters;  // an object, empty when the event has none

    // {"time": "2024-05-01T12:00:00.123Z", "sink": ..., "event": ..., "parameters": {...}}
    engine::DataValue ToValue() const;
};

// The time as UTC in ISO 8601 with milliseconds.
std::string IsoTime(std::chrono::system_clock::time_point time);
