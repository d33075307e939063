/*
 * Asks a web service for a "dd-MM-yyyy/hh:mm:ss" text and stores its two halves once both have
 * passed as a real date and a time of day. The first component to awake becomes the shared
 * instance, survives scene loads and starts a fetch on its first frame; getTime can be run again
 * later. A failed or malformed answer leaves the earlier strings in place, so LastFetchGaveTime,
 * not the strings, tells how the last fetch went. The free functions turn time texts into seconds
 * and joined date numbers back into comparable days.
 */
#include "game/progression/time_manager.h"

#include <charconv>
#include <chrono>

#include "services/fetch.h"
#include "services/services_address.h"

using engine::Debug;

namespace {

// Exactly `digits` decimal digits.
bool Digits(std::string_view text, size_t digits, int& out) {
    if (text.size() != digits) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check matters because from_chars stops quietly at the first foreign character: "1x"
    // yields 1 but leaves the x unread.
    return ec == std::errc() && p == text.data() + text.size();
}

// "dd-MM-yyyy" of a real day.
bool IsServiceDate(std::string_view text, ServiceDay& out) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
    if (!Digits(text.substr(0, 2), 2, out.day) || !Digits(text.substr(3, 2), 2, out.month) ||
        !Digits(text.substr(6, 4), 4, out.year))
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{out.year},
                                          std::chrono::month{static_cast<unsigned>(out.month)},
                                          std::chrono::day{static_cast<unsigned>(out.day)}};
    // Also rejects days the month lacks: 29-02-2024 passes, 29-02-2025 does not.
    return ymd.ok();
}

}  // namespace

int SecondsOfTimeOfDay(const std::string& text) {
    int h = 0, m = 0, s = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !Digits(std::string_view(text).substr(0, 2), 2, h) ||
        !Digits(std::string_view(text).substr(3, 2), 2, m) || !Digits(std::string_view(text).substr(6, 2), 2, s) ||
        h > 23 || m > 59 || s > 59)
        return -1;
    // "01:02:03" gives 3600 + 120 + 3 = 3723; the largest result is 86399.
    return h * 3600 + m * 60 + s;
}

bool DayOfDateNumber(int number, ServiceDay& out) {
    if (number <= 0) return false;
    // A day below 10 has no leading zero in the number: 5012026 splits into year 2026, month 501 %
    // 100 = 1 and day 5.
    out = {number % 10000, (number / 10000) % 100, number / 1000000};
    const std::chrono::year_month_day ymd{std::chrono::year{out.year},
                                          std::chrono::month{static_cast<unsigned>(out.month)},
                                          std::chrono::day{static_cast<unsigned>(out.day)}};
    return ymd.ok();
}

void TimeManager::Awake() {
    if (!sharedInstance) {
        sharedInstance = this;
        DontDestroyOnLoad(&gameObject());
    } else if (sharedInstance != this) {
        Destroy(&gameObject());
    }
}

void TimeManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void TimeManager::Start() {
    if (sharedInstance != this) return;
    Debug::Log("TimeManager script is Ready.");
    StartCoroutine(getTime());
}

engine::Routine TimeManager::getTime() {
    Debug::Log("connecting to php");
    // Cleared before the wait, so the flag reads false while the request runs and after both early
    // exits.
    lastOk_ = false;
    const auto answer = Fetch::Get(ServicesAddress::Resolve(_url), requestTimeout);
    co_await answer->Done();
    if (!answer->response.ok) {
        Debug::Log("Error");
        co_return;
    }
    Debug::Log("got the php information");
    // Only the service's own form is taken: an error page or another text stores nothing.
    const std::string& text = answer->response.body;
    const size_t slash = text.find('/');
    // Without a slash both halves stay empty and fail the check below, which covers that case too.
    std::string date = slash == std::string::npos ? std::string() : text.substr(0, slash);
    std::string time = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    while (!time.empty() && (time.back() == '\n' || time.back() == '\r')) time.pop_back();
    ServiceDay day;
    if (!IsServiceDate(date, day) || SecondsOfTimeOfDay(time) < 0) {
        Debug::LogError("time service: the answer is not a date and time; it is ignored");
        co_return;
    }
    _timeData = text;
    Debug::Log("The date is : " + date);
    _currentDate = date;
    _currentTime = time;
    lastOk_ = true;
}

int TimeManager::getCurrentDateNow() const {
    ServiceDay day;
    // Until a first good fetch the date is empty and the result is 0, which DayOfDateNumber
    // refuses. Joined numbers do not sort by day (31012026 is larger than 1022026), so convert
    // them to ServiceDay before comparing.
    if (!IsServiceDate(_currentDate, day)) return 0;
    return day.day * 1000000 + day.month * 10000 + day.year;
}

void TimeManager::Reflect(engine::TypeBuilder<TimeManager>& t) {
    t.Field("_url", &TimeManager::_url).Field("requestTimeout", &TimeManager::requestTimeout);
}
