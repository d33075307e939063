#pragma once
// Fetches the cross-promotion's pictures on the persistent service object: the menu advert's
// picture during the start-up (at most once a day per promoted app), and the more-games
// pictures and icons whenever the server publishes a new list.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "services/promo/download_mini_games_task.h"

class VantryAdHandler_Vantry : public engine::Component {
public:
    static inline VantryAdHandler_Vantry* Instance = nullptr;

    // Preference keys: the app whose menu advert picture is on disk, and the day it came.
    static constexpr const char* kPreviousPackageKey = "previous_pkg";
    static constexpr const char* kLastDownloadKey = "last_download_time";
    // How long the start-up waits for the menu advert's picture before it goes on without it.
    float startupWaitSeconds = 6.0f;

    bool isIntialized = false;  // the menu advert picture of this run came down

    // Started by the start-up chain; ends with `PluginManager.OnVantryAdLoaded()` however the
    // download goes.
    engine::Routine Initialize();
    void DownLoadAd();
    void OnAdDownLoadCompleted(bool ok, const std::string& package);
    engine::Routine DownloadMiniMoreGames();
    engine::Routine DownloadNewImage(std::string link, std::string icon, std::string pkg, int fileIndex);

    // The picture on disk belongs to this package (the one the menu advert promotes).
    static bool HasMenuAdPictureOf(const std::string& package);
    // Whole days from the stored download day to today; none when nothing (or nothing
    // readable) is stored.
    static std::optional<int> DaysSinceDownload(std::chrono::sys_days today);
    // The day as stored: ISO "2020-11-05", the same text in every locale.
    static std::string IsoDate(std::chrono::sys_days day);
    static std::optional<std::chrono::sys_days> ParseIsoDate(const std::string& text);
    // Today by the services' clock.
    static std::chrono::sys_days Today();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<VantryAdHandler_Vantry>& t);

private:
    void HandOver();
    bool handedOver_ = false;
    bool downloading_ = false;
    std::shared_ptr<DownloadMiniGamesTask::Batch> batch_;
};
