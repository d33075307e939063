#pragma once
// The shipped game on a fresh install, headless, with one level started as the level picker
// starts it; everything it leaves behind goes when the object does.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/session.h"
#include "app/window_main.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

namespace shipped_test {

class ShippedGame {
public:
    // name keeps the data folders of tests running side by side apart. Without a level the game
    // is launched as a player launches it, through the start-up scene; services names the
    // services server (none: offline). A launched game is a player's who has signed in with the
    // social network, so it reaches the menu; with signedIn false it is a new player's, who
    // meets the login scene first.
    explicit ShippedGame(const std::string& name, std::optional<int> level = std::nullopt,
                         const std::string& services = "", bool signedIn = true)
        : dir_(std::filesystem::temp_directory_path() / ("shipped_" + std::to_string(::getpid()) + "_" + name)) {
        std::filesystem::remove_all(dir_);
        engine::Application::SetAssetsPath(SHIPPED_ASSETS);
        engine::Debug::SetQuiet(true);
        options.headless = true;
        options.dataDir = (dir_ / "data").string();
        options.services = services;
        started = session.Start(options) && (!level || app::StartLevel(session, options, *level));
        if (started && !level && signedIn) engine::PlayerPrefs::SetInt("login_page_authetication_type", 1);
    }
    ~ShippedGame() {
        session.Stop();
        engine::Debug::SetQuiet(false);
        std::filesystem::remove_all(dir_);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    void Step() { session.Engine().Step(options.dt); }
    // Requests take real time: bounded by ten seconds, then a few frames more.
    void StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) Step();
    }
    // Quits and starts again on the same data folder, as a player reopening the game.
    bool Restart() {
        session.Stop();
        return session.Start(options);
    }

    app::Options options;
    app::Session session;
    bool started = false;

private:
    std::filesystem::path dir_;
};

}  // namespace shipped_test
