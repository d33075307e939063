#pragma once
// Collects the error lines the engine logs while a test runs, and keeps them off the terminal.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace testing_support {

class ErrorLines {
public:
    ErrorLines() {
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) lines.emplace_back(line);
        });
        engine::Debug::SetQuiet(true);
    }
    ~ErrorLines() {
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetQuiet(false);
    }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;
};

}  // namespace testing_support
