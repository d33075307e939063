/*
 * Builds the file names, paths and server addresses of promoted apps, and wraps the store link,
 * the installed check and the reading of stored pictures. The file functions take a position in
 * the stored list, while the address functions take the package, so callers must keep the two in
 * step.
 */
#include "services/promo/promo_files.h"

#include <filesystem>

#include "platform/app/application.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data.h"

namespace Promo {

std::string PictureFile(int index) { return "/AD" + std::to_string(index) + ".jpg"; }
std::string IconFile(int index) { return "/AD" + std::to_string(index) + "_I.png"; }
// Joined without a separator: file has to begin with its own slash, as PictureFile and IconFile
// make it.
std::string DataPath(const std::string& file) { return engine::Application::PersistentDataPath() + file; }

std::string ShortName(const std::string& package) {
    const auto dot = package.rfind('.');
    // A name without a dot is returned whole.
    return dot == std::string::npos ? package : package.substr(dot + 1);
}

std::string PictureUrl(const std::string& folder, const std::string& package, bool portrait) {
    // The folder is joined as it stands, so it must end in a slash: "ads/" with "a.b.racer" gives
    // "ads/racer.jpg" in portrait and "ads/racer_L.jpg" otherwise.
    return folder + ShortName(package) + (portrait ? ".jpg" : "_L.jpg");
}

std::string IconUrl(const std::string& folder, const std::string& package) {
    return folder + ShortName(package) + "_I.png";
}

void OpenStorePage(const std::string& package) {
    // The id goes into a link the system opens: only a well-formed one does.
    if (!IsPackageId(package)) {
        engine::Debug::LogError("store page: '" + package + "' is not a package identifier");
        return;
    }
    // Every house advert (menu advert, carousel, exit page) opens the store here, so its click is counted here.
    if (PluginManager::Instance) PluginManager::Instance->SetReachedPage(AnalyticsHandler_Vantry::Page::VantryAd_Clicked);
    engine::Application::OpenURL("market://details?id=" + package);
}

bool IsInstalled(const std::string& package) {
    VantryLibHandler_Vantry* bridge = VantryLibHandler_Vantry::Instance;
    // Without a bridge each app counts as not installed, so it stays open to promotion.
    return bridge && bridge->IsGameAlreadyInstalled(package);
}

std::shared_ptr<const engine::Picture> ReadPicture(const std::string& file) {
    std::string why;
    auto picture = engine::LoadPicture(DataPath(file), why);
    // A missing file is normal before the first download and stays out of the log. The test
    // compares text, so it has to match the loader's wording exactly.
    if (!picture && why != "no such file") engine::Debug::LogError("picture " + DataPath(file) + ": " + why);
    return picture;
}

}  // namespace Promo
