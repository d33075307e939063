// The facade's rate and share offers, this app's store page and the rated state.

#include <algorithm>
#include <vector>

#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/game_constants.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/store_links.h"

namespace {

// An empty list names no level. Order and repeated numbers make no difference.
bool Names(const std::vector<int>& levelNumbers, int levelNumber) {
    return std::find(levelNumbers.begin(), levelNumbers.end(), levelNumber) != levelNumbers.end();
}

// The documents write a line break the way a web page does.
std::string WithLineBreaks(std::string text) {
    static constexpr std::string_view kBreak = "&#10;";
    // The search resumes where the line break was just put in, so two marks in a row are both
    // replaced, and the loop ends because the replacement holds no mark itself.
    for (size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at))
        text.replace(at, kBreak.size(), "\n");
    return text;
}

}  // namespace

bool PluginManager::IsRated() {
    const bool saved = GameDataHandler::Instance && GameDataHandler::Instance->GameData.isRated;
    // The key's presence is what counts, not its value: a stored 0 would still mean rated.
    return saved || engine::PlayerPrefs::HasKey(GameConstants_Vantry::RATED);
}

void PluginManager::SetRated() {
    // Written first, so the player counts as rated even when there is no save handler and the
    // method returns on the next line.
    engine::PlayerPrefs::SetInt(GameConstants_Vantry::RATED, 1);
    if (!GameDataHandler::Instance) return;
    GameDataHandler::Instance->GameData.isRated = true;
    GameDataHandler::Instance->Save();
}

void PluginManager::RateUS() { engine::Application::OpenURL(StorePageLink(engine::Application::Identifier())); }

void PluginManager::ShowRatePopUp() {
    // Only the documents and the bridge are needed here. The enabled switch, the level list and
    // the rated state are checked by the level form.
    if (!ServerDataHandler::Loaded() || !VantryLibHandler_Vantry::Instance) return;
    VantryLibHandler_Vantry::Instance->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel",
                                                       ::NativeDialogType::RATEPOPUP);
}

bool PluginManager::RateOfferDue(int levelNumber) {
    const ServerDataHandler* documents = ServerDataHandler::Loaded();
    if (!documents || !documents->BaseData.RatePopUp.isEnabled) return false;
    if (!Names(documents->BaseData.RatePopUp.levelNumbers, levelNumber)) return false;
    // The save record must be loaded first, since until then its flag can't tell whether this
    // player has rated.
    return GameDataHandler::Instance && GameDataHandler::Instance->IsLoaded() && !IsRated();
}

void PluginManager::ShowRatePopUp(int levelNumber) {
    // A due offer can still come to nothing, as the plain form returns without a dialog when there
    // is no bridge.
    if (RateOfferDue(levelNumber)) ShowRatePopUp();
}

void PluginManager::ShowSharePopUp() {
    const ServerDataHandler* documents = ServerDataHandler::Loaded();
    if (!documents || !VantryLibHandler_Vantry::Instance) return;
    // The message comes from the documents, so its line break marks are turned into real ones
    // first. The rating dialog uses a fixed text and needs no such step.
    VantryLibHandler_Vantry::Instance->ShowAlertDialog(WithLineBreaks(documents->BaseData.SharePopUp.message), "Share",
                                                       "Cancel", ::NativeDialogType::SHAREPOPUP);
}

void PluginManager::ShowSharePopUp(int levelNumber) {
    const ServerDataHandler* documents = ServerDataHandler::Loaded();
    // Sharing depends on the level list alone and, unlike rating, may be offered to the same
    // player again.
    if (documents && Names(documents->BaseData.SharePopUp.levelNumbers, levelNumber)) ShowSharePopUp();
}
