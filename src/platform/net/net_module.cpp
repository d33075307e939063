#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/log.h"
#include "platform/net/net_internal.h"

namespace engine::detail {

void EnsureCurlReady() {
    static std::once_flag once;
    // Should it fail, every request fails with curl's own reason; nothing else depends on it.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Debug::LogError("net: curl cannot start");
    });
}

NetModule::NetModule() {
    EnsureCurlReady();
    multi_ = curl_multi_init();
    // A few connections to a host at once, as browsers keep, and the rest wait for one: a
    // burst of requests then neither floods a server nor overruns a small listen queue.
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    if (multi_) worker_ = std::thread([this] { Run(); });
    else Debug::LogError("net: curl cannot start; every request will fail");
}

NetModule::~NetModule() {
    if (!multi_) return;
    stopping_ = true;
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
}

void NetModule::Send(HttpRequest request, HttpCompletion done) {
    const uint64_t id = nextId_++;
    waiting_.emplace(id, std::move(done));
    std::string why;
    if (!multi_) why = "cannot start a transfer";
    if (!why.empty() || !Http::AddressAllowed(request.url, &why)) {
        HttpResponse refused;
        refused.error = why;
        std::lock_guard lock(mutex_);
        done_.push_back({id, std::move(refused)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::make_unique<Transfer>(id, std::move(request)));
    }
    curl_multi_wakeup(multi_);
}

void NetModule::OnFrameStart() {
    // Taken at frame start, so what is sent during a frame completes no sooner than the next.
    std::lock_guard lock(mutex_);
    ready_.insert(ready_.end(), std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
    done_.clear();
}

void NetModule::OnUpdate() {
    if (ready_.empty()) return;
    std::vector<Completion> now;
    now.swap(ready_);
    for (Completion& c : now) {
        auto it = waiting_.find(c.id);
        if (it == waiting_.end()) continue;
        HttpCompletion done = std::move(it->second);
        waiting_.erase(it);
        if (done) done(c.response);
    }
}

void NetModule::StartQueued(std::vector<std::unique_ptr<Transfer>>& running) {
    std::deque<std::unique_ptr<Transfer>> fresh;
    {
        std::lock_guard lock(mutex_);
        fresh.swap(queued_);
    }
    for (auto& t : fresh) {
        if (t->StartHop()) {
            curl_multi_add_handle(multi_, t->Handle());
            running.push_back(std::move(t));
        } else {
            Finish(*t);
        }
    }
}

void NetModule::Finish(Transfer& t) {
    std::lock_guard lock(mutex_);
    done_.push_back({t.Id(), t.TakeResult()});
}

void NetModule::Run() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stopping_) {
        StartQueued(running);
        int active = 0;
        curl_multi_perform(multi_, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t->Handle() == easy; });
            curl_multi_remove_handle(multi_, easy);
            if (it == running.end()) continue;
            Transfer& t = **it;
            if (t.FinishHop(code) && t.StartHop()) {
                curl_multi_add_handle(multi_, t.Handle());
                continue;
            }
            Finish(t);
            running.erase(it);
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Cancelled transfers end here, on the worker, and never complete.
    for (auto& t : running) curl_multi_remove_handle(multi_, t->Handle());
}

}  // namespace engine::detail
