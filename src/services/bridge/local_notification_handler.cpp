#include "services/bridge/local_notification_handler.h"

#include <algorithm>
#include <charconv>

#include "platform/prefs/prefs.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_constants.h"

void LocalNotificationHandler_Vantry::OnApplicationPause(bool paused) {
    if (paused) {
        if (VantryLibHandler_Vantry::Instance && VantryLibHandler_Vantry::Instance->nativeFunctionalities)
            ScheduleNotifications();
    } else {
        CancelNotifications();
    }
}

void LocalNotificationHandler_Vantry::ScheduleNotifications() {
    const int days = static_cast<int>(notificationTexts.size());
    for (int day = 1; day <= days; ++day) {
        notificationId = 1000 + day;
        Schedule(notificationId, day, notificationTexts[engine::Random::Range(0, days)]);
    }
}

void LocalNotificationHandler_Vantry::ScheduleNotification(int day, const std::string& text) {
    Schedule(currentNotification, day, text);
}

// The id is stored before the reminder is set, so a reminder is never left uncancellable.
void LocalNotificationHandler_Vantry::Schedule(int id, int day, const std::string& text) {
    notificationString = engine::PlayerPrefs::GetString(GameConstants_Vantry::NOTIFICATION_IDS, "") +
                         std::to_string(id) + "#";
    engine::PlayerPrefs::SetString(GameConstants_Vantry::NOTIFICATION_IDS, notificationString);
    if (VantryLibHandler_Vantry::Instance)
        VantryLibHandler_Vantry::Instance->SetLocalNotification(id, DaysToMilliSeconds(day), text);
}

void LocalNotificationHandler_Vantry::CancelNotifications() {
    notificationString = engine::PlayerPrefs::GetString(GameConstants_Vantry::NOTIFICATION_IDS, "");
    allNotifications.clear();
    size_t start = 0;
    while (start <= notificationString.size()) {
        size_t end = std::min(notificationString.find('#', start), notificationString.size());
        allNotifications.push_back(notificationString.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& part : allNotifications) {
        int id = -1;
        const char* last = part.data() + part.size();
        auto [stop, fault] = std::from_chars(part.data(), last, id);
        // Id 0 is a reminder like any other; only a whole non-negative number is one.
        if (fault != std::errc() || stop != last || id < 0) continue;
        if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->CancelNotification(id);
    }
    notificationString.clear();
    engine::PlayerPrefs::SetString(GameConstants_Vantry::NOTIFICATION_IDS, "");
}

void LocalNotificationHandler_Vantry::Reflect(engine::TypeBuilder<LocalNotificationHandler_Vantry>& t) {
    t.Field("notificationTexts", &LocalNotificationHandler_Vantry::notificationTexts)
        .Method("ScheduleNotifications", &LocalNotificationHandler_Vantry::ScheduleNotifications)
        .Method("CancelNotifications", &LocalNotificationHandler_Vantry::CancelNotifications);
}
