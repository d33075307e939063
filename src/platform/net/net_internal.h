#pragma once
// Inside the net module: the engine module that owns the worker thread, and one transfer as
// the worker drives it through curl.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/core/engine.h"
#include "platform/net/net.h"

namespace engine::detail {

// curl's global state, set up once for the process whichever thread asks first.
void EnsureCurlReady();

// One request in flight on the worker: its curl handle, the hop it is on and what it has
// received so far.
class Transfer {
public:
    Transfer(uint64_t id, HttpRequest request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    uint64_t Id() const { return id_; }
    CURL* Handle() const { return easy_; }
    // Sets the handle up for the current hop; false (with Result() filled) when it cannot.
    bool StartHop();
    // The hop ended with the given curl code: true when another hop follows (StartHop next).
    bool FinishHop(int curlCode);
    // Leaves no partial download behind.
    void Abandon();
    HttpResponse TakeResult() { return std::move(result_); }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    size_t Receive(const char* data, size_t n);
    bool Fail(std::string why, int status = 0);
    bool Succeed(int status);
    bool Redirect(int status);
    std::string PartPath() const { return request_.downloadPath + ".part"; }

    uint64_t id_;
    HttpRequest request_;
    CURL* easy_ = nullptr;
    struct curl_slist* headers_ = nullptr;
    std::string url_;
    int hops_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::string body_;
    std::FILE* file_ = nullptr;
    size_t received_ = 0;
    bool tooBig_ = false;
    bool writeFailed_ = false;
    char curlError_[CURL_ERROR_SIZE] = {};
    HttpResponse result_;
};

// Owns the worker thread that runs every request of one engine through curl's multi interface,
// and hands finished ones back to the main thread at the next frame's update.
class NetModule final : public EngineModule {
public:
    NetModule();
    ~NetModule() override;

    static NetModule& Of(Engine& engine) { return engine.GetOrAddModule<NetModule>(); }

    void Send(HttpRequest request, HttpCompletion done);
    int Pending() const { return static_cast<int>(waiting_.size()); }

    void OnFrameStart() override;
    void OnUpdate() override;

private:
    struct Completion {
        uint64_t id;
        HttpResponse response;
    };
    void Run();
    void StartQueued(std::vector<std::unique_ptr<Transfer>>& running);
    void Finish(Transfer& t);

    // Main thread only.
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, HttpCompletion> waiting_;
    std::vector<Completion> ready_;

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> queued_;
    std::vector<Completion> done_;

    CURLM* multi_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine::detail
