#pragma once
// The daily reward's clock: the time service's date and time of day, fetched on demand and
// kept across scene loads. An answer that is not "dd-MM-yyyy/hh:mm:ss" is ignored.

#include <compare>
#include <string>

#include "platform/core/core.h"

class TimeManager : public engine::Component {
public:
    static inline TimeManager* sharedInstance = nullptr;

    // The service's address: a path on the services server, or a full address.
    std::string _url = "/dailytime.php";
    float requestTimeout = 5.0f;  // seconds an answer may take
    std::string _timeData;
    std::string _currentDate;  // "dd-MM-yyyy"
    std::string _currentTime;  // "hh:mm:ss"

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Fetches the service's text once; true when it gave a date and time.
    engine::Routine getTime();
    bool LastFetchGaveTime() const { return lastOk_; }
    // The date's three fields joined and read as one number (17-12-2026 gives 17122026).
    int getCurrentDateNow() const;
    const std::string& getCurrentTimeNow() const { return _currentTime; }

    static void Reflect(engine::TypeBuilder<TimeManager>& t);

private:
    bool lastOk_ = false;
};

// A calendar day, compared in its natural order.
struct ServiceDay {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const ServiceDay&) const = default;
};

// The day a joined date number stands for (17122026 is 17 December 2026); none when it is not one.
bool DayOfDateNumber(int number, ServiceDay& out);
// Seconds since midnight of "hh:mm:ss"; -1 when it is not a time of day.
int SecondsOfTimeOfDay(const std::string& text);
