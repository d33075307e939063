/*
 * Carries out the popup buttons' presses: sharing, the reward video, giving a rifle and leaving
 * for the next screen. Outcomes are kept as preference keys, and both gun-giving handlers go
 * through GrantRifle. The managers and bridges it calls are looked up at the moment of use and
 * skipped when null, so a handler still does its remaining steps without them.
 */
#include "ui/menus/pops_manager.h"

#include "game/play/my_game_prefs.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/play/visibility.h"
#include "game/progression/gun_info.h"
#include "game/progression/gun_selection.h"
#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/ad_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/plugin_manager.h"
#include "ui/menus/menu_sounds.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
constexpr int kRifles = 0;
constexpr int kGivenGun = 2;
constexpr int kGivenTheme = 1;
}  // namespace

// The first instance keeps `inst`. The message body is static, so a text set before this runs, or
// filled by an earlier instance, is kept.
void PopsManager::Awake() {
    if (!inst) inst = this;
    if (body.empty()) body = "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier();
}

// Only the holder clears the pointer; destroying a second instance must not drop the first.
void PopsManager::OnDestroy() {
    if (inst == this) inst = nullptr;
}

// Everything is checked before anything is written: a gun that is absent, not available or without
// an owned key leaves the preferences as they were and returns false.
bool PopsManager::GrantRifle(int index) {
    // The gun page may not have been opened yet in this run; its lists are there all the same.
    GunSelection* page = GunSelection::instance;
    if (!page)
        if (engine::Engine* e = engine::Engine::TryCurrent()) page = e->FindObjectOfType<GunSelection>(true);
    Guninfo* gun = page ? page->InfoAt(kRifles, index) : nullptr;
    if (!gun || !gun->isavailable || gun->OwnedKey().empty()) {
        Debug::Log("PopsManager: no rifle " + std::to_string(index) + " on the gun page to give");
        return false;
    }
    gun->Grant();
    // This key holds the text "true", unlike the integer flags the other handlers store.
    PlayerPrefs::SetString(MyGamePrefs::UnlckGuns_Sniper[index], "true");
    return true;
}

// Sends subject and body joined by a space. An empty package name, as sharenormal passes, names no
// particular app.
void PopsManager::Share(const std::string& packageName) {
    if (VantryLibHandler_Vantry* bridge = VantryLibHandler_Vantry::Instance) bridge->ShareText(subject + " " + body, packageName);
}

void PopsManager::RateClosing() {
    if (UI_Handler::_instance) UI_Handler::_instance->rateclosingFun();
}

void PopsManager::ShareBtn() {
    PlayMenuSound();
    Debug::Log("share");
    Debug::Log("facebook");
    Share("com.facebook.katana");
    // Records the press, not a completed share: Share returns no result to test.
    PlayerPrefs::SetInt("sharedone", 1);
}

void PopsManager::sharenormal() {
    PlayMenuSound();
    Debug::Log("WhatsappShare");
    Share("");
}

// The rate-closing step runs whether or not there is a plugin manager to share through.
void PopsManager::ShareClose() {
    PlayMenuSound();
    Debug::Log("shareclose");
    if (PluginManager::Instance) PluginManager::Instance->NativeShare(::NativeShare::FACEBOOK);
    RateClosing();
}

void PopsManager::watchvid() {
    Debug::Log("watchvid");
    // Paid only when the advert layer calls the reward back, never by this press; with no video
    // ready the advert layer tells the player to wait.
    if (ADManager* ads = ADManager::Instance())
        ads->ShowRewardedVideo([] {
            // The lambda captures nothing and looks the manager up again when the reward arrives,
            // so it does not depend on this popup still existing. Despite its name, the method
            // called here is what a finished video leads to.
            if (UIManager::instanceRef) UIManager::instanceRef->OnFailedwatchvideo();
        });
}

void PopsManager::Rate_Btn() {
    Debug::Log("nothanks");
    PlayerPrefs::SetInt("ratedone", 1);
}

void PopsManager::RateClose() {
    PlayMenuSound();
    Debug::Log("watchvid");
    // The rate-closing routine loads the loading scene itself; loading it again here would
    // start the loading screen twice.
    RateClosing();
    GrantRifle(kRateCloseGun);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Gun, kGivenGun);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Theme, kGivenTheme);
    // The level page's locks hold: the player's own choice stays until that level is open.
    if (PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels) >= kRateCloseLevel)
        PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, kRateCloseLevel);
}

void PopsManager::yesbtn() {
    Debug::Log("yesbtn");
    RateClosing();
}

void PopsManager::nothanks() {
    PlayMenuSound();
    Debug::Log("nothanks");
}

// The grant decides what follows: only a gun really given is selected, sets "unlockdone" and opens
// the rate popup. The reward popup and its effects are hidden either way, so a failed grant still
// closes them.
void PopsManager::Unlockedgunpop() {
    const bool given = GrantRifle(kUnlockPopGun);
    if (given) {
        PlayerPrefs::SetInt(MyGamePrefs::Selected_Gun, kGivenGun);
        PlayerPrefs::SetInt("unlockdone", 1);
        SetVisible(RatePop, true);
    }
    SetVisible(rewardPop, false);
    SetVisible(Effectz, false);
    Debug::Log("unlockedpop");
}

void PopsManager::Reflect(engine::TypeBuilder<PopsManager>& t) {
    t.Field("rewardPop", &PopsManager::rewardPop)
        .Field("SharePop", &PopsManager::SharePop)
        .Field("CompPop", &PopsManager::CompPop)
        .Field("RatePop", &PopsManager::RatePop)
        .Field("Effectz", &PopsManager::Effectz)
        .Method("ShareBtn", &PopsManager::ShareBtn)
        .Method("sharenormal", &PopsManager::sharenormal)
        .Method("ShareClose", &PopsManager::ShareClose)
        .Method("watchvid", &PopsManager::watchvid)
        .Method("Rate_Btn", &PopsManager::Rate_Btn)
        .Method("RateClose", &PopsManager::RateClose)
        .Method("yesbtn", &PopsManager::yesbtn)
        .Method("nothanks", &PopsManager::nothanks)
        .Method("Unlockedgunpop", &PopsManager::Unlockedgunpop);
}
