#pragma once
// A fresh engine, preference store and seeded random source per test, with the test interface
// ("UIScene") and the test theme scene ("TestTheme") beside the tests, and a capture of the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/bullet_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace game_test {

inline void RegisterAll() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    RegisterGameTypes();
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("game_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RegisterAll();
        engine::Debug::SetQuiet(true);
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? errors : logs).emplace_back(line);
        });
        engine::Random::InitState(20240601);
        OpenApp();
    }

    void TearDown() override {
        CloseApp();
        std::string unexpected;
        for (const auto& e : errors) unexpected += "\n  " + e;
        EXPECT_EQ(errors.size(), expectedErrors) << "error lines:" << unexpected;
        AS_BulletHiter::OnShootEvent.Clear();
        AS_BulletHiter::OnBulletMissEvent.Clear();
        BulletController::OnShootEvent.Clear();
        BulletController::OnBulletMissEvent.Clear();
        engine::Debug::SetSink(nullptr);
        engine::Debug::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }

    // Quits the app and starts it again on the same preference store file.
    void RestartApp() {
        CloseApp();
        OpenApp();
    }

    // Quits the app, wipes its preference store and starts it again: a new install.
    void FreshApp() {
        CloseApp();
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
        OpenApp();
    }

    // Opens the interface once, then level `index` of the test theme, and runs its first frame.
    void StartLevel(int index) {
        engine::PlayerPrefs::SetInt("Selected_LevelA", index);
        if (!UIManager::instanceRef) OpenInterface();
        ASSERT_NE(UI_Handler::_instance, nullptr);
        UI_Handler::_instance->selectedLevel = index;
        ASSERT_TRUE(app->LoadNow("TestTheme"));
        Step();
    }

    void OpenInterface() {
        ASSERT_TRUE(app->LoadNow("UIScene"));
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::GameObject* Find(std::string_view path) const { return app->FindByPath(path); }
    template <class T>
    T* Get(std::string_view path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Shown(std::string_view path) const {
        engine::GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    std::string TextOf(std::string_view path) const {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : std::string("<no text>");
    }

    int CountLogged(std::string_view line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }
    bool Logged(std::string_view line) const { return CountLogged(line) > 0; }

    static constexpr float kFrame = 0.02f;

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::Engine> app;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
    // Error lines the test provokes on purpose; any other one fails it.
    size_t expectedErrors = 0;

private:
    void OpenApp() {
        store = std::make_unique<engine::PreferenceStore>((dir / "prefs.db").string());
        engine::PreferenceStore::SetCurrent(store.get());
        app = std::make_unique<engine::Engine>(GAME_TEST_ASSETS);
        // The clip library is read on the engine's first use of audio; a one-shot by name
        // looks its clip up before that, so start the audio here.
        engine::AudioModule::Of(*app);
    }
    void CloseApp() {
        app.reset();
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
    }
};

}  // namespace game_test
