#pragma once
// Counts this install once on the maker's server: started with the social network's set-up
// once the start-up has its documents, it asks the install counter unless the install is
// already counted ("CountIncreasedOnInstall"). Only the counter's own answer counts; any other
// reply leaves the key unset, so the next start asks again.

#include <string>

#include "platform/core/core.h"

class TrackInstallsHandler : public engine::Component {
public:
    static inline TrackInstallsHandler* Instance = nullptr;
    static constexpr const char* kCountPath = "/gamedownload/installcount.php?gamesid=";
    // The counter's body when it has counted.
    static constexpr const char* kCountedReply = "ok";

    bool isInitialized = false;
    // The counter's server; empty: the services server.
    std::string TrackServer;
    float requestTimeout = 10.0f;

    engine::Routine Initialize();
    // Where the counter is asked; empty when there is no server to ask.
    std::string CountUrl() const;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<TrackInstallsHandler>& t);
};
