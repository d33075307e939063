#pragma once
// A real engine and the services server on a free loopback port, and a way to run a request
// through the engine's client to its completion.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "local_server.h"
#include "platform/core/core.h"
#include "platform/net/net.h"

class NetTest : public ::testing::Test {
protected:
    // Steps frames until the request completes; the bound is far beyond any request's own.
    engine::HttpResponse Complete(engine::HttpRequest request) {
        std::optional<engine::HttpResponse> response;
        engine::Http::Send(std::move(request), [&](const engine::HttpResponse& r) { response = r; });
        StepUntil([&] { return response.has_value(); });
        if (!response) {
            ADD_FAILURE() << "the request never completed";
            return {};
        }
        return *response;
    }
    engine::HttpResponse Get(const std::string& path, float totalTimeoutSeconds = 5.0f) {
        engine::HttpRequest request;
        request.url = server.Url(path);
        request.totalTimeoutSeconds = totalTimeoutSeconds;
        return Complete(request);
    }
    template <class Done>
    void StepUntil(Done done) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < bound) {
            engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    testing_support::LocalServer server;  // outlives the engine, whose requests go to it
    engine::Engine engine;
};
