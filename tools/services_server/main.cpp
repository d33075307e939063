// services_server: the game's online services from a folder on 127.0.0.1, for development and
// tests. See options.cpp for the command line and routes.h for what it answers.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "options.h"
#include "routes.h"
#include "server_context.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "services_server: %s\n%s", error.c_str(), kServerUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kServerUsage, stdout);
        return 0;
    }

    // Blocked before any thread starts, so only the stopper below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    ServerContext context;
    context.data = options->data;
    httplib::Server server;
    server.set_keep_alive_timeout(1);
    // Headers and body go in separate writes; without this a kept-alive connection waits
    // out the peer's delayed acknowledgement on every answer.
    server.set_tcp_nodelay(true);
    InstallRequestLayer(server, context);
    AddBasicRoutes(server, context);
    AddConfigRoutes(server, context);
    AddTimeRoutes(server, context);
    AddPictureRoutes(server, context);
    AddInstallRoutes(server, context);
    AddAdvertRoutes(server, context);
    AddAnalyticsRoutes(server, context);
    try {
        AddGamesRoutes(server, context);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "services_server: %s\n", e.what());
        return 1;
    }
    AddSocialRoutes(server, context);
    AddControlRoutes(server, context);

    const int port = options->port == 0 ? server.bind_to_any_port("127.0.0.1")
                                        : (server.bind_to_port("127.0.0.1", options->port) ? options->port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "services_server: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::printf("services_server listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);

    std::atomic<bool> listening{true};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        context.stopping = true;
        // A signal that comes before listening starts would be lost on a single stop().
        while (listening) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool served = server.listen_after_bind();
    listening = false;
    if (!context.stopping) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served || context.stopping ? 0 : 1;
}
