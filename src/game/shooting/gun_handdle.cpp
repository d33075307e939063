/*
 * Picks the gun model to show and passes the player's requests on to it. Start hands the view
 * camera to the models in Guns and makes the first choice through SwitchGun(int), which switches
 * those models off, settles GunIndex and leaves the chosen model in CurrentGun. Zoom and Shoot
 * call that model, while Reload, ZoomAdjust and HoldBreath write to its fields or its motor.
 * Without a current gun these requests do nothing.
 */
#include "game/shooting/gun_handdle.h"

#include "game/play/level_manager.h"
#include "game/play/ui_handler.h"
#include "game/shooting/gun.h"
#include "game/shooting/player_controller.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Entry index of list, or entry 0 (with an error line) when the index is out of range.
Gun* Pick(const std::vector<engine::Ref<Gun>>& list, int index, const char* listName) {
    // Index 7 in a list of five logs an error and gives entry 0. The result is null when the list
    // or its entry 0 is empty, so callers must test it.
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[index]) return list[index].Get();
    Debug::LogError(std::string("GunHanddle: ") + listName + " has no gun " + std::to_string(index) + "; using gun 0");
    return !list.empty() ? list[0].Get() : nullptr;
}
}  // namespace

void GunHanddle::Start() {
    if (Guns.empty())
        for (Gun* g : gameObject().GetComponentsInChildren<Gun>(true)) Guns.emplace_back(g);
    for (auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        // Must be read before any zoom changes the camera, as it is kept as the unzoomed value.
        g->fovTemp = FPScamera->fieldOfView;
    }
    SwitchGun(0);
}

void GunHanddle::SwitchGun(int index) {
    if (FPScamera && !FPScamera->Enabled()) return;
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    // Tested after the switching off: an index of -1 leaves the models in Guns off and CurrentGun
    // unchanged.
    if (index < 0 || Guns.empty() || static_cast<size_t>(index) >= Guns.size()) return;

    // Later sources win: with the intro not done, a stored selection of 4 and a panel guntype of
    // 2, GunIndex goes 1, 4, 2. A stored 0 keeps the earlier value.
    if (PlayerPrefs::GetInt("IntroLevelIsDone") == 0) GunIndex = 1;
    int selected = PlayerPrefs::GetInt("SelectedGunNumeberIs");
    if (selected >= 1 && selected <= 8) GunIndex = selected;

    if (LevelManager::IsBonusLevel()) {
        if (shotgun.size() > 2 && shotgun[2]) {
            Gun* pistol = shotgun[2].Get();
            pistol->ispistol = true;
            pistol->SetActive(true);
            CurrentGun.Reset(pistol);
            return;
        }
        Debug::LogError("GunHanddle: a bonus level needs shotgun 2");
    }

    if (UI_Handler* panels = UI_Handler::_instance) GunIndex = panels->guntype;
    Gun* chosen = nullptr;
    if (UI_Handler::_instance && UI_Handler::_instance->gunmodel == 1) {
        chosen = Pick(shotgun, GunIndex, "shotgun");
        // Indexes 0 to 2 of this family are marked as pistols; 3 and above clear the mark.
        if (chosen) chosen->ispistol = GunIndex < 3;
    } else {
        chosen = Pick(Guns, GunIndex, "Guns");
        if (chosen) chosen->LifeTimeBullet = static_cast<float>(lifetimeofbullet);
    }
    CurrentGun.Reset(chosen);
    if (chosen) chosen->SetActive(true);
}

void GunHanddle::SwitchGun() {
    int next = GunIndex + 1;
    // With three guns and GunIndex 2, next is 3 and wraps to 0.
    SwitchGun(static_cast<size_t>(next) < Guns.size() ? next : 0);
}

void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}

void GunHanddle::Reload() {
    // Only a free gun takes the request, so a blocked one keeps its lock.
    if (CurrentGun && CurrentGun->gunState == 0) CurrentGun->gunState = 3;
}

void GunHanddle::ZoomAdjust(int delta) {
    // The value replaces IndexZoom: passing 2 while it holds 1 leaves 2, not 3.
    if (CurrentGun && CurrentGun->Active) CurrentGun->IndexZoom = delta;
}

void GunHanddle::HoldBreath(float noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->breathTarget = noiseMult;
}

void GunHanddle::Reflect(engine::TypeBuilder<GunHanddle>& t) {
    t.Field("FPScamera", &GunHanddle::FPScamera)
        .Field("Guns", &GunHanddle::Guns)
        .Field("shotgun", &GunHanddle::shotgun)
        .Field("GunIndex", &GunHanddle::GunIndex)
        .Field("CurrentGun", &GunHanddle::CurrentGun)
        .Field("level2animator", &GunHanddle::level2animator)
        .Field("level3animator", &GunHanddle::level3animator)
        .Field("level4animator", &GunHanddle::level4animator)
        .Field("level5animator", &GunHanddle::level5animator)
        .Field("lifetimeofbullet", &GunHanddle::lifetimeofbullet)
        .Field("levelAnims", &GunHanddle::levelAnims)
        .Method("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun))
        .Method("Zoom", &GunHanddle::Zoom)
        .Method("Shoot", &GunHanddle::Shoot)
        .Method("Reload", &GunHanddle::Reload)
        .Method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .Method("HoldBreath", &GunHanddle::HoldBreath);
}
