#pragma once
// What the server's routes share: the folder served, the clock, the faults and the counts.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "advert_settings.h"
#include "counter.h"
#include "faults.h"
#include "games_store.h"
#include "server_clock.h"

struct ServerContext {
    std::filesystem::path data;
    std::atomic<bool> stopping{false};
    ServerClock clock;
    FaultTable faults;
    Counter hits;      // requests by path
    Counter installs;  // install reports by game id
    std::mutex installLog;
    AdvertStock adverts;
    std::unique_ptr<GamesStore> games;
};
