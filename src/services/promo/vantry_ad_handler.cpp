/*
 * Keeps the menu advert's picture up to date at start-up and starts the fetch of a new more-games
 * list. Initialize reuses a picture fetched today for the same package; otherwise it starts a
 * download, waits a limited time and then hands over to PluginManager. Two preference keys record
 * the day and package of the picture on disk, and they change only after a successful download.
 * DownloadMiniMoreGames creates the Batch that its download tasks share and starts one task per
 * frame.
 */
#include "services/promo/vantry_ad_handler.h"

#include <cstdio>
#include <memory>

#include "platform/prefs/prefs.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/download_mini_games_task.h"
#include "services/promo/picture_download.h"
#include "services/promo/promo_files.h"
#include "services/server_data.h"
#include "services/server_data_handler.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Null until the server data handler exists, so callers test it before reading.
const CommonData* Documents() {
    return ServerDataHandler::Instance ? &ServerDataHandler::Instance->CommonData : nullptr;
}

bool Portrait() { return PluginManager::Instance && PluginManager::Instance->isPotraitGame; }

}  // namespace

void VantryAdHandler_Vantry::Awake() {
    if (!Instance) Instance = this;
}

void VantryAdHandler_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string VantryAdHandler_Vantry::IsoDate(std::chrono::sys_days day) {
    const std::chrono::year_month_day d{day};
    // A four-digit year takes 10 characters and the closing zero, which fits in 16. Month and day
    // are padded to two digits, as ParseIsoDate requires a length of 10.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}

std::optional<std::chrono::sys_days> VantryAdHandler_Vantry::ParseIsoDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The extra %c catches text after the day: a clean match fills three fields, and anything left
    // over makes it four.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Refuses days the calendar does not have, such as the 30th of February.
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days{day};
}

std::chrono::sys_days VantryAdHandler_Vantry::Today() {
    const DateTime now = PluginManager::Instance ? PluginManager::Instance->CurrentDateTime() : LocalNow();
    // Drops the time of day, so differences count calendar days.
    return std::chrono::floor<std::chrono::days>(now);
}

std::optional<int> VantryAdHandler_Vantry::DaysSinceDownload(std::chrono::sys_days today) {
    if (!PlayerPrefs::HasKey(kLastDownloadKey)) return std::nullopt;
    const auto stored = ParseIsoDate(PlayerPrefs::GetString(kLastDownloadKey));
    if (!stored) return std::nullopt;
    // Zero for today, 1 for yesterday, negative when the stored day is ahead. A missing or
    // unreadable day gives no value, which Initialize treats as a reason to download.
    return static_cast<int>((today - *stored).count());
}

bool VantryAdHandler_Vantry::HasMenuAdPictureOf(const std::string& package) {
    // An empty package never matches, even when the stored name is empty too.
    return !package.empty() && PlayerPrefs::GetString(kPreviousPackageKey) == package;
}

engine::Routine VantryAdHandler_Vantry::Initialize() {
    handedOver_ = false;
    const CommonData* documents = Documents();
    const std::string package = documents ? documents->MenuAd.VantryAd.PackageName : std::string();
    const std::optional<int> days = DaysSinceDownload(Today());
    // A day counts by the calendar: yesterday's picture is fetched again today at any hour. A
    // stored day ahead of today (a clock put back) keeps the picture too.
    if (HasMenuAdPictureOf(package) && days && *days < 1) {
        HandOver();
        co_return;
    }
    // When this sends nothing, because the device is offline or the link is empty, downloading_
    // stays as it was; if that is false, the wait below has nothing to wait for.
    DownLoadAd();
    // A slow server never holds the start-up: past the wait the game goes on, and a picture
    // that still comes is there for the next start.
    const float giveUpAt = engine::Time::RealtimeSinceStartup() + startupWaitSeconds;
    // Either the callback clears downloading_ or the deadline passes. With a wait of 5 seconds
    // begun at 12, the game goes on at 17 at the latest, give or take a frame.
    co_await engine::WaitUntil{[this, giveUpAt] {
        return !downloading_ || engine::Time::RealtimeSinceStartup() >= giveUpAt;
    }};
    if (downloading_) Debug::Log("menu advert: the picture is still coming; the game goes on");
    HandOver();
}

void VantryAdHandler_Vantry::DownLoadAd() {
    const CommonData* documents = Documents();
    if (!PluginManager::IsOnline() || !documents) return;
    const Vantry& ad = documents->MenuAd.VantryAd;
    const std::string& link = Portrait() ? ad.Portrait_Link : ad.Landscape_Link;
    if (link.empty() || !IsPackageId(ad.PackageName)) return;
    // Set before the call, because DownloadPicture can report a failure before it returns; set
    // afterwards, the flag would stay on and Initialize would wait out its full time.
    downloading_ = true;
    // The package is captured with the request, so the name recorded later belongs to the link
    // that was fetched.
    Promo::DownloadPicture(link, Promo::DataPath(Promo::kMenuAdFile),
                           [self = engine::Ref<VantryAdHandler_Vantry>(this), package = ad.PackageName](bool ok) {
                               if (self) self->OnAdDownLoadCompleted(ok, package);
                           });
}

void VantryAdHandler_Vantry::OnAdDownLoadCompleted(bool ok, const std::string& package) {
    // Cleared on failure too, as this is what ends the wait in Initialize.
    downloading_ = false;
    // A failed download leaves the picture on disk to the app "previous_pkg" names.
    if (!ok) return;
    // The new picture is already in place here, so day and package are recorded for the file they
    // describe.
    PlayerPrefs::SetString(kLastDownloadKey, IsoDate(Today()));
    PlayerPrefs::SetString(kPreviousPackageKey, package);
    isIntialized = true;
}

void VantryAdHandler_Vantry::HandOver() {
    // PluginManager is told once per Initialize, which resets the flag at its start.
    if (handedOver_) return;
    handedOver_ = true;
    if (PluginManager::Instance) PluginManager::Instance->OnVantryAdLoaded();
}

engine::Routine VantryAdHandler_Vantry::DownloadMiniMoreGames() {
    const CommonData* documents = Documents();
    if (!documents) co_return;
    const MiniMoreGames& games = documents->MiniMoreGames;
    // A list still coming when a newer one starts no longer counts.
    batch_ = std::make_shared<DownloadMiniGamesTask::Batch>();
    batch_->packages = games.miniGamesPkg;
    batch_->version = games.version;
    DownloadMiniGamesTask::count = 0;
    // The server took its games off the list: nothing to fetch.
    if (batch_->packages.empty()) {
        // With no packages no task would ever run to finish the batch, so the empty list is
        // installed directly.
        DownloadMiniGamesTask::InstallList(*batch_);
        co_return;
    }
    const std::vector<std::string> packages = batch_->packages;
    for (int i = 0; i < static_cast<int>(packages.size()); ++i) {
        // The id becomes a file name and a link: a malformed one fails the whole list.
        if (!IsPackageId(packages[i])) {
            // Tasks already started cannot complete this batch: if the third of 5 packages is
            // malformed, at most 2 are counted.
            Debug::LogError("more games: '" + packages[i] + "' is not a package identifier; the stored list stands");
            co_return;
        }
        // The index i becomes the file number, so it must be the package's position in the stored
        // list.
        co_await DownloadNewImage(Promo::PictureUrl(games.folderLocation, packages[i], Portrait()),
                                  Promo::IconUrl(games.folderLocation, packages[i]), packages[i], i);
    }
}

engine::Routine VantryAdHandler_Vantry::DownloadNewImage(std::string link, std::string icon, std::string pkg,
                                                         int fileIndex) {
    // The task is a temporary; Start keeps a copy of it alive for the callbacks.
    DownloadMiniGamesTask(std::move(link), std::move(icon), std::move(pkg), fileIndex, batch_).Start();
    // Waits one frame, not for the download, so requests start a frame apart and may overlap.
    co_await engine::NextFrame{};
}

void VantryAdHandler_Vantry::Reflect(engine::TypeBuilder<VantryAdHandler_Vantry>& t) {
    t.Field("startupWaitSeconds", &VantryAdHandler_Vantry::startupWaitSeconds)
        .Field("isIntialized", &VantryAdHandler_Vantry::isIntialized);
}
