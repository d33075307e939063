#pragma once
// The game's harness per test, with a seeded random source, the test interface ("UIScene") and
// the test theme scene ("TestTheme") beside the tests, and a capture of the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_harness.h"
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

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::HarnessOptions o;
        o.assetsDir = GAME_TEST_ASSETS;
        o.tempName = "game_test";
        o.seed = 20240601;
        o.quiet = true;
        o.sink = [this](bool isError, std::string_view line) { (isError ? errors : logs).emplace_back(line); };
        harness = std::make_unique<app::GameHarness>(std::move(o));
        app = &harness->Engine();
    }

    void TearDown() override {
        harness.reset();
        app = nullptr;
        std::string unexpected;
        for (const auto& e : errors) unexpected += "\n  " + e;
        EXPECT_EQ(errors.size(), expectedErrors) << "error lines:" << unexpected;
    }

    // Quits the app and starts it again on the same preference store file.
    void RestartApp() {
        harness->Restart();
        app = &harness->Engine();
    }

    // Quits the app, wipes its preference store and starts it again: a new install.
    void FreshApp() {
        harness->Reinstall();
        app = &harness->Engine();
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

    std::unique_ptr<app::GameHarness> harness;
    engine::Engine* app = nullptr;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
    // Error lines the test provokes on purpose; any other one fails it.
    size_t expectedErrors = 0;
};

}  // namespace game_test
