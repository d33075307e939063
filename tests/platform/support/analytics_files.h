#pragma once
// The JSON lines an analytics stand-in left in its file, read back for tests.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace testing_support {

// Every line of the file parsed; a line that does not parse is a null value.
inline std::vector<engine::DataValue> AnalyticsLines(const std::filesystem::path& file) {
    std::vector<engine::DataValue> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::string error;
        lines.push_back(engine::DataValue::Parse(line, &error));
    }
    return lines;
}

// The events' names, in order.
inline std::vector<std::string> EventNames(const std::vector<engine::DataValue>& lines) {
    std::vector<std::string> names;
    for (const engine::DataValue& v : lines) {
        const engine::DataValue* event = v.Find("event");
        names.push_back(event && event->IsString() ? event->AsString() : "(not an event)");
    }
    return names;
}

// A line's parameters as compact JSON ("" when it has none).
inline std::string Parameters(const engine::DataValue& line) {
    const engine::DataValue* p = line.Find("parameters");
    return p ? p->ToJson() : std::string();
}

}  // namespace testing_support
