#pragma once
// The shipped game against the local services server with the maker's other apps published:
// the documents name them, the server holds their pictures, and the game is stepped until
// what a test waits for happens (requests take real time).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "local_server.h"
#include "platform/app/application.h"
#include "platform/companion/companion.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"

namespace promo_test {

// The bytes of a small picture file, its colour telling one app from another.
inline std::string PictureBytes(int width, int height, engine::PictureFormat format, uint8_t shade = 200) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, shade);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return engine::EncodePicture(width, height, rgba, format);
}

class PromoGame {
public:
    PromoGame() {
        server.SetClock("05-11-2020#13:07:09");
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~PromoGame() {
        game.reset();
        engine::Application::SetUrlOpener(nullptr);
        engine::DesktopCompanion::SetInstalledApps({});
    }
    PromoGame(const PromoGame&) = delete;
    PromoGame& operator=(const PromoGame&) = delete;

    // Publishes an app's carousel picture (landscape), icon and menu advert picture.
    void PublishPictures(const std::string& shortName, uint8_t shade = 200) const {
        server.WriteData("pictures/" + shortName + "_L.jpg", PictureBytes(60, 38, engine::PictureFormat::Jpeg, shade));
        server.WriteData("pictures/" + shortName + "_I.png", PictureBytes(16, 16, engine::PictureFormat::Png, shade));
    }
    std::string PictureUrl(const std::string& file) const { return server.Url("/pictures/" + file); }

    // The documents: CommonData and BaseData as JSON texts.
    void Publish(const std::string& commonData, const std::string& baseData) const {
        server.WriteData("config/CommonData.json", commonData);
        server.WriteData("config/BaseData.json", baseData);
    }

    // Starts the game as a player does, on a data folder of its own.
    void Start(const std::string& name) {
        game = std::make_unique<shipped_test::ShippedGame>(name, std::nullopt, server.Url(""));
    }
    engine::Engine& Engine() { return game->session.Engine(); }
    std::string Scene() { return Engine().ActiveScene().name; }
    std::string DataFile(const std::string& file) const { return game->options.dataDir + file; }

    engine::GameObject* Find(const std::string& path) { return Engine().FindByPath(path); }
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    // The picture an image shows; null for none.
    std::shared_ptr<const engine::Picture> PictureOn(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->picture : nullptr;
    }

    // Steps frames until done() holds or ten seconds pass; true when it held. `each` runs after
    // every frame.
    bool StepUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            game->Step();
            if (each) each();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) game->Step();
    }
    // Presses an interface element as a finger does and lets the next frame run.
    ::testing::AssertionResult Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        if (!go) return ::testing::AssertionFailure() << "no " << path;
        const engine::UiClickResult r = engine::EventSystem::Click(*go);
        if (!r.Ok()) return ::testing::AssertionFailure() << path << ": " << r.Describe();
        game->Step();
        return ::testing::AssertionSuccess();
    }
    // The back key, and the frame that answers it.
    void Back() {
        engine::ScriptedInput keys(Engine().GetOrAddModule<engine::InputModule>());
        keys.Key(engine::KeyCode::Escape);
        Steps(2);
    }

    testing_support::LocalServer server;
    std::unique_ptr<shipped_test::ShippedGame> game;
    std::vector<std::string> opened;  // links the game opened, in order
};

inline std::string StorePage(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}

}  // namespace promo_test
