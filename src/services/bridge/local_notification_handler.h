#pragma once
// The reminders that bring a player back: when the app goes to the background one is set for
// each of the next days (a random text of the designer's list each), and when it comes back
// every reminder still waiting is cancelled. Their ids live under "NotificationIds".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/core.h"

class LocalNotificationHandler_Vantry : public engine::Component {
public:
    std::vector<std::string> notificationTexts;
    std::string notificationString;
    int notificationId = 0;
    int currentNotification = 0;
    std::vector<std::string> allNotifications;

    // Day d (1 to the number of texts) gets id 1000 + d, d days from now.
    void ScheduleNotifications();
    // One reminder `day` days from now with id currentNotification.
    void ScheduleNotification(int day, const std::string& text);
    // Cancels every id stored under "NotificationIds" and empties it.
    void CancelNotifications();

    static int64_t SecondsToMilliSeconds(int64_t seconds) { return seconds * 1000; }
    static int64_t MinutesToMilliSeconds(int64_t minutes) { return SecondsToMilliSeconds(minutes * 60); }
    static int64_t HoursToMilliSeconds(int64_t hours) { return MinutesToMilliSeconds(hours * 60); }
    static int64_t DaysToMilliSeconds(int64_t days) { return HoursToMilliSeconds(days * 24); }

    void OnApplicationPause(bool paused) override;
    static void Reflect(engine::TypeBuilder<LocalNotificationHandler_Vantry>& t);

private:
    void Schedule(int id, int day, const std::string& text);
};

// The push service's settings; the service itself is not wired on a desktop.
class PushNotificationHandler_Vantry : public engine::Component {
public:
    std::string PushAppID;
    static void Reflect(engine::TypeBuilder<PushNotificationHandler_Vantry>& t) {
        t.Field("PushAppID", &PushNotificationHandler_Vantry::PushAppID);
    }
};
