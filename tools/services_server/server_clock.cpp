/*
 * Formats the current time from either the system clock or a fixed value, with a mutex guarding
 * the switch between them.
 */
#include "server_clock.h"

#include <iomanip>
#include <sstream>

bool ServerClock::Fix(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%d-%m-%Y#%H:%M:%S");
    // Text left over after the time is refused as well, and a failure leaves the clock as it was.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    std::lock_guard lock(mutex_);
    fixed_ = tm;
    return true;
}

void ServerClock::UseRealTime() {
    std::lock_guard lock(mutex_);
    fixed_.reset();
}

std::string ServerClock::Format(const char* format) const {
    std::tm tm{};
    {
        std::lock_guard lock(mutex_);
        if (fixed_) {
            tm = *fixed_;
        } else {
            const std::time_t now = std::time(nullptr);
            localtime_r(&now, &tm);
        }
    }
    char text[64];
    // strftime returns 0 when the result does not fit the buffer, which gives an empty string.
    return std::string(text, std::strftime(text, sizeof text, format, &tm));
}
