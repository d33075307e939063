/*
 * Decides what leaving the game shows: a page with one promoted game's picture, or the plain
 * question. OpenOrAsk loads the picture from the path in PluginManager's gameExitTexture, shows
 * the page, hides the more-games corner and pushes a back record. cancleQuit undoes those steps,
 * whether it is called directly or through that record, while onExitPage saves and quits.
 */
#include "services/promo/exit_game_page.h"

#include "platform/app/application.h"
#include "services/bridge/stack_manager.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/promo_files.h"
#include "services/promo/slider_menu_ad_handler.h"
#include "services/server_data.h"
#include "services/server_data_handler.h"

namespace {

constexpr const char* kBackRecord = "ExitGamePage";

// Without server data this is an empty string, so callers need no null check of their own.
std::string GamePackage() {
    return ServerDataHandler::Instance ? ServerDataHandler::Instance->BaseData.ExitGame.gamePackage : std::string();
}

std::shared_ptr<const engine::Picture> ExitPicture() {
    const PluginManager* plugin = PluginManager::Instance;
    if (!plugin || plugin->gameExitTexture.empty()) return nullptr;
    std::string why;
    // The file is decoded at each opening; one that does not read gives null, and OpenOrAsk then
    // falls back to the question.
    auto picture = engine::LoadPicture(plugin->gameExitTexture, why);
    if (!picture) engine::Debug::LogError("exit page picture " + plugin->gameExitTexture + ": " + why);
    return picture;
}

}  // namespace

bool ExitGamePage::HasGameToShow() {
    const std::string package = GamePackage();
    // The identifier is checked before the bridge is asked about it, and PluginManager is tested
    // before its texture path is read.
    return IsPackageId(package) && !Promo::IsInstalled(package) && PluginManager::Instance &&
           !PluginManager::Instance->gameExitTexture.empty();
}

void ExitGamePage::OpenOrAsk() {
    auto picture = HasGameToShow() ? ExitPicture() : nullptr;
    // Nothing has been switched on at this point, so falling back leaves the page and the corner
    // as they were.
    if (!picture || !exitTexture) {
        if (question) question->SetActive(true);
        return;
    }
    exitTexture->picture = picture;
    exitTexture->preserveAspect = true;
    gameObject().SetActive(true);
    // The more-games corner would sit over the page.
    if (SliderMenuAdHandler::Instance) SliderMenuAdHandler::Instance->ShowMoreGamesSideOff();
    // The record may outlive the page, so the closure tests its reference before closing anything.
    callMethod = CallMethod::Closing(kBackRecord, [self = engine::Ref<ExitGamePage>(this)] {
        if (self) self->cancleQuit();
    });
    if (StackManager* stack = StackManager::Current()) stack->Push(callMethod);
}

void ExitGamePage::onExitPage() {
    // The save comes first because Quit begins the shutdown.
    if (GameDataHandler::Instance) GameDataHandler::Instance->Save();
    engine::Application::Quit();
}

void ExitGamePage::cancleQuit() {
    if (SliderMenuAdHandler::Instance) SliderMenuAdHandler::Instance->ShowMenuAdIcon();
    // Removed by name, so leaving through a button does not keep a stale back record behind.
    if (StackManager* stack = StackManager::Current()) stack->Remove(kBackRecord);
    gameObject().SetActive(false);
}

void ExitGamePage::openExitgameURL() { Promo::OpenStorePage(GamePackage()); }

void ExitGamePage::Reflect(engine::TypeBuilder<ExitGamePage>& t) {
    t.Field("exitTexture", &ExitGamePage::exitTexture)
        .Field("question", &ExitGamePage::question)
        .Method("OpenOrAsk", &ExitGamePage::OpenOrAsk)
        .Method("onExitPage", &ExitGamePage::onExitPage)
        .Method("cancleQuit", &ExitGamePage::cancleQuit)
        .Method("openExitgameURL", &ExitGamePage::openExitgameURL);
}
