/*
 * Turns service answers and the device clock into the same kind of value, calendar fields counted
 * as if they were UTC with no zone offset applied. Results of the two functions can therefore be
 * compared with each other, but not with system_clock::now().
 */
#include "services/server_time.h"

#include <charconv>
#include <ctime>

namespace {

// Splits "a<sep>b<sep>c" into three decimal numbers; false unless exactly three.
bool Three(std::string_view text, char sep, int (&out)[3]) {
    // For "13:07:09" the first two rounds cut at the separator, giving 13 and 7, and the third
    // takes the rest, 9. With "1:2:3:4" the third part is "3:4", where from_chars stops early, so
    // the text is refused.
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find(sep) : text.size();
        if (end == std::string_view::npos || end == 0 || end > 4) return false;
        const std::string_view part = text.substr(0, end);
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return text.empty();
}

}  // namespace

std::optional<DateTime> ParseServiceTime(std::string_view text, char separator) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    const size_t split = text.find(separator);
    if (split == std::string_view::npos) return std::nullopt;
    int date[3], time[3];
    if (!Three(text.substr(0, split), '-', date) || !Three(text.substr(split + 1), ':', time)) return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{date[2]}, month{static_cast<unsigned>(date[1])},
                             std::chrono::day{static_cast<unsigned>(date[0])}};
    // "31-02-2020" splits into three good numbers, and only day.ok() turns it away. The tests
    // below zero matter because from_chars accepts a minus sign.
    if (!day.ok() || date[2] < 1970 || time[0] < 0 || time[0] > 23 || time[1] < 0 || time[1] > 59 || time[2] < 0 ||
        time[2] > 59)
        return std::nullopt;
    return sys_days{day} + hours{time[0]} + minutes{time[1]} + seconds{time[2]};
}

DateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0: November 2020 arrives as 120 and 10.
    const year_month_day day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                             std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return sys_days{day} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}
