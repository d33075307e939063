// The start-up chain of the persistent "PluginManager": connectivity, the server time, the
// documents, the version check, then "BaseScene", which hands over to the next scene.

#include "platform/app/application.h"
#include "platform/net/net.h"
#include "services/analytics/track_installs_handler.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/fetch.h"
#include "services/game_constants.h"
#include "services/game_data_handler.h"
#include "services/internet_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/picture_download.h"
#include "services/promo/vantry_ad_handler.h"
#include "services/server_data_handler.h"
#include "services/services_address.h"
#include "services/version_check.h"

using engine::Debug;

namespace {

// The limit handed to the time request. The chain doesn't wait for that request, so a slow answer
// doesn't hold up the scenes.
constexpr float kTimeServiceTimeout = 5.0f;
constexpr const char* kUpdateMessage = "Please Update The Game To Latest Version!!!";

// The bridge's update dialog; false when there is no bridge to show it.
bool ShowUpdateDialog() {
    VantryLibHandler_Vantry* bridge = VantryLibHandler_Vantry::Instance;
    if (!bridge) return false;
    // A true result tells `CheckGameUpdatedVersion` to stop there; the chain then resumes through
    // `OnUpdateVersionCancel`.
    bridge->ShowAlertDialog(kUpdateMessage, "Update", "Cancel", NativeDialogType::UPDATEPOPUP);
    return true;
}

}  // namespace

void PluginManager::Start() {
    // A copy that isn't the registered instance does nothing, so the chain isn't started twice.
    if (Instance != this) return;
    if (!runsStartup) {
        // A developer start straight into a scene: the packaged documents, no hand-over.
        if (ServerDataHandler* data = ServerDataHandler::Instance) data->StartCoroutine(data->LoadServerData());
        return;
    }
    // An address given as an override wins over the scene's. This must be settled before the probe
    // answers, because `HitServer` resolves its address from it.
    if (ServicesAddress::override_.empty()) ServicesAddress::fromScene_ = servicesAddress;
    InternetHandler* probe = GetComponent<InternetHandler>();
    // Without a probe the start-up takes the offline path instead of stopping.
    if (!probe) return OnConnectivity(false);
    probe->StartCoroutine(probe->CheckInternetConnection([this](bool connected) { OnConnectivity(connected); }));
}

void PluginManager::OnConnectivity(bool isConnected) {
    // Set before anything below starts, since `HitServer` and the later steps of the chain read
    // it.
    isInternetAvailable = isConnected;
    Debug::Log(isConnected ? "Internet available" : "Internet not available");
    // Started but not waited for: the documents load alongside, and the clock is corrected
    // whenever the time service answers.
    StartCoroutine(HitServer());
    if (!isConnected && GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
    // Offline, the next scene is not loaded at once beside "BaseScene": the packaged documents
    // are read in this frame and "BaseScene" hands over to it, online or not, so neither scene
    // skips or repeats the other.
    if (ServerDataHandler* data = ServerDataHandler::Instance)
        data->StartCoroutine(data->LoadServerData());
    else
        OnServerDataLoaded();
}

engine::Routine PluginManager::HitServer() {
    // The device's clock is taken first, so `CurrentDateTime` has a starting point while the
    // request runs, when it fails and when offline.
    currentDateTime = LocalNow();
    startedAt_ = engine::Time::RealtimeSinceStartup();
    if (!isInternetAvailable) co_return;
    auto f = Fetch::Get(ServicesAddress::Resolve(GameConstants_Vantry::DATE_TIME_URL), kTimeServiceTimeout);
    co_await f->Done();
    // A failed request and an unreadable answer both leave this empty, and the device's time set
    // above stays in force.
    std::optional<DateTime> served = f->response.ok ? StringToDateTime(f->response.body) : std::nullopt;
    if (served) {
        currentDateTime = *served;
        // The start point moves to the moment of the answer, so the wait isn't counted twice. If
        // the answer 13:07:09 arrives at real time 12, then at 15 the clock reads 13:07:12; with a
        // start point left at 10 it would read 13:07:14.
        startedAt_ = engine::Time::RealtimeSinceStartup();
    } else {
        Debug::LogError(std::string("time service: ") +
                        (f->response.ok ? "the answer is not a date and time" : f->response.error) +
                        "; the device's clock stands");
    }
}

DateTime PluginManager::CurrentDateTime() const {
    const float since = engine::Time::RealtimeSinceStartup() - startedAt_;
    // Fractions are dropped: 3.9 seconds since the start point add 3. Since it counts elapsed real
    // time, changing the device's clock later doesn't shift the result.
    return currentDateTime + std::chrono::seconds(static_cast<long long>(since));
}

std::optional<DateTime> PluginManager::StringToDateTime(const std::string& dateType) {
    return ParseServiceTime(dateType, '#');
}

void PluginManager::OnServerDataLoaded() {
    // A copy outside the start-up scene has its documents now and goes no further, so the scene it
    // was started in stays.
    if (!runsStartup) return;
    ServerDataHandler* data = ServerDataHandler::Instance;
    // Empty when there is no handler, which skips the download below.
    const std::string picture = data ? data->BaseData.ExitGame.gameLink : std::string();
    if (isInternetAvailable && !picture.empty()) {
        const std::string path = engine::Application::PersistentDataPath() + "/exit_game.png";
        // The chain doesn't wait for the picture. `gameExitTexture` gets the path only after a
        // successful download, so until then it keeps its earlier value.
        Promo::DownloadPicture(picture, path, [self = engine::Ref<PluginManager>(this), path](bool ok) {
            if (ok && self) self->gameExitTexture = path;
        });
    }
    CheckGameUpdatedVersion();
}

void PluginManager::CheckGameUpdatedVersion() {
    ServerDataHandler* data = ServerDataHandler::Instance;
    // Only documents fetched from the server in this run can ask for an update; the packaged ones
    // say nothing about what is published now.
    const bool fetched = isInternetAvailable && data && data->baseDataFromServer;
    if (fetched) {
        const Version& v = data->BaseData.version;
        // The order matters: the dialog opens only when an update is asked for, and the chain
        // stops only when the dialog really opened. With no bridge the game goes on, as nobody
        // could answer.
        if (PublishedVersionAsksUpdate(v.armv7, v.present, engine::Application::Version()) &&
            ShowUpdateDialog())
            return;
    }
    ContinueToGame();
}

void PluginManager::OnUpdateVersionCancel() {
    Debug::Log("update declined; the game goes on");
    // Goes straight on instead of repeating the version check, which would open the same dialog
    // again.
    ContinueToGame();
}

void PluginManager::ContinueToGame() {
    // The version check and the dialog's answer can be called from outside the chain; on a copy
    // that doesn't run it, they must not load a scene.
    if (!runsStartup) return;
    // The menu advert's picture first; its handler goes on to the next scene however that goes.
    if (VantryAdHandler_Vantry* menuAds = VantryAdHandler_Vantry::Instance) {
        // The method returns after this because the handler makes the move to the next scene
        // itself. Falling through would load "BaseScene" a second time.
        menuAds->StartCoroutine(menuAds->Initialize());
        return;
    }
    LoadNextScene();
}

void PluginManager::LoadNextScene() {
    // Install tracking is started only online and before the scene is loaded. Its coroutine
    // belongs to its own handler and isn't waited for.
    if (isInternetAvailable) OnDataLoaded();
    engine::SceneManager::LoadScene("BaseScene");
}

// The social network starts here once it exists.
void PluginManager::OnDataLoaded() {
    if (TrackInstallsHandler* installs = TrackInstallsHandler::Instance) installs->StartCoroutine(installs->Initialize());
}

void PluginManager::CreateDefaultServerJSON() {
    // Both documents are local samples that are only logged; the ones in use stay untouched.
    CommonData c;
    const std::vector<std::string> apps = {"com.steadyaimstudio.skeetclub", "com.steadyaimstudio.archerybay",
                                           "com.steadyaimstudio.duckpond"};
    c.MenuAd.excludeMenuAds = apps;
    c.MenuAd.VantryAd = {"https://media.steadyaim.example/menu_ad.jpg", "https://media.steadyaim.example/menu_ad.jpg",
                         apps[0]};
    c.ExitPage = {"https://steadyaim.example/exit.html", "https://steadyaim.example/exit.html"};
    c.MoreGames = "com.steadyaimstudio.skeetclub";
    c.MiniMoreGames = {false, "https://media.steadyaim.example/icons/", apps, 0};
    BaseData b;
    b.MenuAds = {ADS::ADMOB, ADS::VANTRY};
    b.VideoAds = b.RewardVideoAds = b.InterstitialAds = {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB};
    // The break mark in these messages is the form `WithLineBreaks` replaces when the share dialog
    // is shown.
    b.RatePopUp = {false, {3, 7, 10}, "Enjoying Steady Aim?&#10;  Please Rate us!", 100, false};
    b.SharePopUp = {{5, 8, 9}, "Steady Aim is more fun with friends&#10;  Please Share!", 100};
    b.Share = {"https://steadyaim.example/share/facebook", "https://steadyaim.example/share/whatsapp",
               "https://steadyaim.example/share/twitter"};
    b.AdsDelay = {30.0f, 1.0f, 1.0f};
    // Logged as two separate texts, matching the two documents a server provides.
    Debug::Log(CommonDataToJson(c));
    Debug::Log(BaseDataToJson(b));
}
