#pragma once
// The server's idea of now: the real local time, or a fixed instant set for tests.

#include <ctime>
#include <mutex>
#include <optional>
#include <string>

class ServerClock {
public:
    // Fixes the clock at a "dd-MM-yyyy#HH:mm:ss" time; false when the text is not one.
    bool Fix(const std::string& text);
    void UseRealTime();
    // Now, written with a strftime format.
    std::string Format(const char* format) const;

private:
    mutable std::mutex mutex_;
    std::optional<std::tm> fixed_;
};
