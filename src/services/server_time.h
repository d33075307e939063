#pragma once
// The time services' answers: a date (day-month-year, a four-digit year) and a 24-hour time
// joined by a separator ("05-11-2020#13:07:09" or "05-11-2020/13:07:09").

#include <chrono>
#include <optional>
#include <string_view>

using DateTime = std::chrono::sys_seconds;

// The instant the text names, read as a calendar time of the device's zone; none when the text
// is not of that form or names no real date and time.
std::optional<DateTime> ParseServiceTime(std::string_view text, char separator);

// The device's own clock, as a calendar time of its zone.
DateTime LocalNow();
