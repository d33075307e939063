#pragma once
// The game fixture with a finger: scripted touches through the engine's input, on a 1280 x 800
// screen, and the pieces of the rig the aiming tests read.

#include <memory>
#include <string_view>

#include "app/shot_driver.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/ui_manager.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/touch_controller.h"
#include "game/shooting/v_slider_ram.h"
#include "game_fixture.h"
#include "platform/input/input.h"

namespace game_test {

class AimTest : public GameTest {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;
    static constexpr const char* kView = "KitControlls/PlayerRig/ViewCamera";
    static constexpr const char* kGuns = "KitControlls/PlayerRig/ViewCamera/GunRig";
    static constexpr const char* kAim = "KitControlls/mainAim";
    static constexpr const char* kSlider = "ScopeCanvas/ZoomSlider";

    // Scripted touches on the engine of the last Play; positions are pixels from the top-left.
    engine::ScriptedInput& Finger() {
        if (!finger_) {
            auto& input = app->GetOrAddModule<engine::InputModule>();
            input.SetSize(kWidth, kHeight);
            finger_ = std::make_unique<engine::ScriptedInput>(input);
        }
        return *finger_;
    }

    // Starts a level with a finger ready and the gun the interface has selected. After
    // FreshApp or RestartApp the next Play gives the new engine its finger.
    void Play(int level, int guntype = 0, int gunmodel = 0) {
        finger_.reset();
        Finger();
        // A returning player: the first-time instruction, which blocks touches, stays hidden.
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        OpenInterface();
        UI_Handler::_instance->guntype = guntype;
        UI_Handler::_instance->gunmodel = gunmodel;
        StartLevel(level);
        Step();
    }

    GunController* Rig() const { return Get<GunController>(kGuns); }
    GunController::GunState State() const { return Rig()->gunState(); }
    Gun* Current() const { return Get<GunHanddle>("KitControlls/PlayerRig")->CurrentGun.Get(); }
    TouchController* Touch() const { return Get<TouchController>(kView); }
    engine::Camera* View() const { return Get<engine::Camera>(kView); }
    engine::Transform& Aim() const { return Find(kAim)->transform; }
    vSliderRam* Slider() const { return Get<vSliderRam>(kSlider); }
    int Shots() const { return engine::PlayerPrefs::GetInt("NofBulletsHiTTotally"); }

    // A finger down at the middle of the playfield.
    void Down(float x = 640, float y = 400) {
        fingerAt_ = {x, y};
        Finger().TouchDown(x, y);
    }
    void MoveBy(float dx, float dy) {
        fingerAt_ += engine::Vector2{dx, dy};
        Finger().TouchMove(fingerAt_.x, fingerAt_.y);
    }

    // One shot at the object with real touches, as the runner's `shoot` plays it.
    app::ShotReport ShootAt(std::string_view path) {
        app::ShotDriver driver(*app, Finger(), [this] { Step(); });
        return driver.Shoot(path);
    }

    // Steps until the gun is ready; the frames it took, or -1 past the limit.
    int StepUntilReady(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (State() == GunController::GunState::Ready) return i;
        }
        return -1;
    }

    engine::Vector2 fingerAt_;

private:
    std::unique_ptr<engine::ScriptedInput> finger_;
};

}  // namespace game_test
