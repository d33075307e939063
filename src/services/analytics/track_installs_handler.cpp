#include "services/analytics/track_installs_handler.h"

#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/fetch.h"
#include "services/game_constants.h"
#include "services/services_address.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Why a reply is not the counter's, or empty when it is.
std::string NotCounted(const engine::HttpResponse& r) {
    if (!r.ok) return r.error;
    if (r.body != TrackInstallsHandler::kCountedReply) {
        const std::string start = r.body.substr(0, 40);
        return "the answer is not the counter's (\"" + start + (r.body.size() > start.size() ? "...\")" : "\")");
    }
    return {};
}
}  // namespace

void TrackInstallsHandler::Awake() {
    if (!Instance) Instance = this;
}

void TrackInstallsHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string TrackInstallsHandler::CountUrl() const {
    const std::string server = TrackServer.empty() ? ServicesAddress::Base() : TrackServer;
    if (server.empty()) return {};
    return server + kCountPath + engine::Application::Identifier();
}

engine::Routine TrackInstallsHandler::Initialize() {
    if (PlayerPrefs::HasKey(GameConstants_Vantry::INSTALLCOUNT_INCREASE)) {
        co_await engine::NextFrame{};
        isInitialized = true;
        co_return;
    }
    auto f = Fetch::Get(CountUrl(), requestTimeout);
    co_await f->Done();
    if (const std::string why = NotCounted(f->response); !why.empty()) {
        Debug::Log("Download count couldn't be increased");
        Debug::LogError("install counter: " + why);
    } else {
        Debug::Log("Download count increased Successfully");
        PlayerPrefs::SetString(GameConstants_Vantry::INSTALLCOUNT_INCREASE, "Increased");
    }
    isInitialized = true;
}

void TrackInstallsHandler::Reflect(engine::TypeBuilder<TrackInstallsHandler>& t) {
    t.Field("isInitialized", &TrackInstallsHandler::isInitialized)
        .Field("TrackServer", &TrackInstallsHandler::TrackServer)
        .Field("requestTimeout", &TrackInstallsHandler::requestTimeout);
}
