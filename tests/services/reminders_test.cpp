// The reminders set when the app goes to the background and cancelled when it returns, and
// the companion's machine facts.

#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "platform/prefs/prefs.h"

using namespace engine;
using services_test::BridgeTest;

namespace {

using Reminders = BridgeTest;

// Follows reminders through two views: the companion's own list, reduced here to its ids, and the
// NotificationIds preference, where each id is followed by a # so that a later run can cancel what
// an earlier one set. Pausing the app fills both and resuming empties both. The remaining tests
// cover damaged id lists, time conversions, the first frame and the architecture code.
std::vector<int> Ids(const DesktopCompanion& twin) {
    std::vector<int> ids;
    for (const NativeReminder& r : twin.Reminders()) ids.push_back(r.id);
    return ids;
}

TEST_F(Reminders, GoingAwaySetsOnePerDayAndComingBackCancelsThemAll) {
    reminders->notificationTexts = {"a", "b", "c", "d", "e"};
    app->Pause(true);
    EXPECT_EQ(Ids(*Twin()), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
    for (size_t day = 1; day <= 5; ++day) {
        // Day 1 sits at index 0 with a delay of 86,400,000 ms, and day 5 at five times that. The
        // text need only be one of those configured, as its order is not fixed.
        const NativeReminder& r = Twin()->Reminders()[day - 1];
        EXPECT_EQ(r.delayMs, static_cast<int64_t>(day) * 86'400'000);
        EXPECT_NE(std::find(reminders->notificationTexts.begin(), reminders->notificationTexts.end(), r.message),
                  reminders->notificationTexts.end());
    }
    EXPECT_EQ(PlayerPrefs::GetString("NotificationIds"), "1001#1002#1003#1004#1005#");

    app->Pause(false);
    EXPECT_TRUE(Twin()->Reminders().empty());
    // The default "unset" tells a key that was emptied from one that was deleted; the key has to
    // remain, holding an empty text.
    EXPECT_EQ(PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, IdZeroIsRecordedAndCancelledLikeAnyOther) {
    // Makes 0 the next id, which would be lost if the code took zero to mean no reminder.
    reminders->currentNotification = 0;
    reminders->ScheduleNotification(3, "Come back!");
    ASSERT_EQ(Ids(*Twin()), std::vector<int>{0});
    EXPECT_EQ(Twin()->Reminders()[0].delayMs, 3 * LocalNotificationHandler_Vantry::DaysToMilliSeconds(1));
    EXPECT_EQ(PlayerPrefs::GetString("NotificationIds"), "0#");
    reminders->CancelNotifications();
    EXPECT_TRUE(Twin()->Reminders().empty());
}

TEST_F(Reminders, OnlyWholeNonNegativeNumbersAreCancelled) {
    for (int id : {7, 8, 9})
        Twin()->Call("SetNotification", {id, int64_t{1000}, std::string("t"), std::string("m"), std::string(),
                                         std::string(), std::string(), std::string()});
    // Splits into 7, x, -8, 8z, an empty piece and 9. Only 7 and 9 are whole numbers; a looser
    // reading of -8 or 8z would cancel reminder 8 as well. The list is emptied even though parts
    // of it were unusable.
    PlayerPrefs::SetString("NotificationIds", "7#x#-8#8z##9");
    reminders->CancelNotifications();
    EXPECT_EQ(Ids(*Twin()), std::vector<int>{8});
    EXPECT_EQ(PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, TheConversionsHoldBeyondThirtyTwoBits) {
    EXPECT_EQ(LocalNotificationHandler_Vantry::SecondsToMilliSeconds(90), 90'000);
    EXPECT_EQ(LocalNotificationHandler_Vantry::MinutesToMilliSeconds(2), 120'000);
    EXPECT_EQ(LocalNotificationHandler_Vantry::HoursToMilliSeconds(1), 3'600'000);
    // Thirty days come to 2,592,000,000 ms, above the 32-bit signed limit of 2,147,483,647.
    EXPECT_EQ(LocalNotificationHandler_Vantry::DaysToMilliSeconds(30), int64_t{2'592'000'000});
}

TEST_F(Reminders, TheFirstFrameInitialisesTheCompanionAndClearsOldReminders) {
    EXPECT_EQ(Twin()->CallbackObject(), "PluginManager");
    EXPECT_EQ(Twin()->Channels(), std::vector<std::string>{"channel_id"});
    FreshApp();
    // The old ids must be stored before the services are made, because their first frame is what
    // clears them.
    PlayerPrefs::SetString("NotificationIds", "1001#1002#");
    OpenInterface();
    MakeServices();
    EXPECT_EQ(PlayerPrefs::GetString("NotificationIds", "unset"), "");
}

TEST_F(Reminders, TheArchitectureIsItsFirstThreeLettersInCapitals) {
    struct Case {
        const char* osArch;
        const char* code;
    };
    // Names shorter than three letters are kept whole, and an empty one stays empty.
    for (const Case& c :
         {Case{"x86_64", "X86"}, Case{"aarch64", "AAR"}, Case{"arm", "ARM"}, Case{"ia", "IA"}, Case{"", ""}})
        EXPECT_EQ(VantryLibHandler_Vantry::ShortArchitecture(c.osArch), c.code) << c.osArch;
    EXPECT_EQ(bridge->GetArchitecture().size(), 3u) << "this machine's, from the system";
}

}  // namespace
