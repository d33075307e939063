#pragma once
// The service layer's constants: preference keys, file names and the time service's path.

#include <string>

#include "platform/app/application.h"

struct GameConstants_Vantry {
    static std::string LocalGameDataPath() { return engine::Application::PersistentDataPath() + "/GameData.dat"; }
    static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
    static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    static constexpr const char* VantryAd = "vantry_ad";
    static constexpr const char* PreviousAdPkg = "previous_pkg";
    static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
    // Joined to the services address (a setting).
    static constexpr const char* DATE_TIME_URL = "/time.php";
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
    static constexpr const char* RATED = "RATED";
};
