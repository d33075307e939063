/*
 * Fetches one promoted app's picture and then its icon under staged names, and installs the list
 * once the last of its apps is down. Start chains the two downloads through callbacks, and
 * OnIconDone counts finished apps in the Batch that the tasks of one list share. The task that
 * brings the count up to the number of packages calls InstallList, which renames the staged files,
 * stores the list and its version, and raises OnListInstalled.
 */
#include "services/promo/download_mini_games_task.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/core.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/picture_download.h"
#include "services/promo/promo_files.h"

DownloadMiniGamesTask::DownloadMiniGamesTask(std::string pictureUrl, std::string iconUrl, std::string package,
                                             int index, std::shared_ptr<Batch> batch)
    : link(std::move(pictureUrl)), icon(std::move(iconUrl)), pkg(std::move(package)), fileIndex(index),
      batch_(std::move(batch)) {}

// "/AD0.jpg" is staged as "/AD0.jpg.next" in the data folder, so the picture in use keeps its name
// during the fetch.
std::string DownloadMiniGamesTask::StagedPath(const std::string& file) { return Promo::DataPath(file) + ".next"; }

void DownloadMiniGamesTask::Start() {
    if (!PluginManager::IsOnline()) return;
    // The callbacks hold this shared copy, so the task Start was called on may be a temporary.
    auto self = std::make_shared<DownloadMiniGamesTask>(*this);
    // A failed download ends the task: its list never completes, and the stored one stands.
    Promo::DownloadPicture(link, StagedPath(Promo::PictureFile(fileIndex)), [self](bool ok) {
        if (!ok) return;
        Promo::DownloadPicture(self->icon, StagedPath(Promo::IconFile(self->fileIndex)), [self](bool iconOk) {
            if (iconOk) self->OnIconDone();
        });
    });
}

void DownloadMiniGamesTask::OnIconDone() {
    ++count;
    // With three packages the third finished icon makes done 3 and installs the list; one failed
    // download leaves it at 2 at most.
    if (++batch_->done == static_cast<int>(batch_->packages.size())) InstallList(*batch_);
}

void DownloadMiniGamesTask::InstallList(const Batch& batch) {
    std::error_code error;
    for (int i = 0; i < static_cast<int>(batch.packages.size()); ++i)
        for (const std::string& file : {Promo::PictureFile(i), Promo::IconFile(i)}) {
            // Files move before the save changes, so the new version is stored only after every
            // rename has worked.
            std::filesystem::rename(StagedPath(file), Promo::DataPath(file), error);
            if (error) {
                engine::Debug::LogError("more games: " + Promo::DataPath(file) + " cannot be put in place: " +
                                        error.message() + "; the stored list stands");
                return;
            }
        }
    GameDataHandler* save = GameDataHandler::Instance;
    if (!save) return;
    save->GameData.miniMoregames = batch.packages;
    save->GameData.miniMoregamesVersion = batch.version;
    save->Save();
    engine::Debug::Log("more games: list version " + std::to_string(batch.version) + " stored (" +
                       std::to_string(batch.packages.size()) + " apps)");
    OnListInstalled.Raise();
}
