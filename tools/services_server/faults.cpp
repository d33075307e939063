#include "faults.h"

#include <httplib.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr size_t kTrickleBytes = 200;
constexpr size_t kOversizeBytes = 16u << 20;
constexpr auto kTrickleGap = std::chrono::milliseconds(200);
// A hung request holds one of the server's threads, so it lets go after this long anyway.
constexpr auto kLongestHang = std::chrono::seconds(60);

// Sleeps in short slices; false when the server began stopping meanwhile.
bool SleepUnlessStopping(std::chrono::milliseconds span, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !stopping;
}

}  // namespace

std::optional<Fault> ParseFault(const std::string& name) {
    static const std::pair<const char*, Fault> kNames[] = {
        {"none", Fault::None},         {"hang", Fault::Hang},
        {"trickle", Fault::Trickle},   {"error500", Fault::Error500},
        {"truncate", Fault::Truncate}, {"redirect_http", Fault::RedirectHttp},
        {"wrong_content", Fault::WrongContent}, {"oversize", Fault::Oversize},
    };
    for (const auto& [text, fault] : kNames)
        if (name == text) return fault;
    return std::nullopt;
}

void FaultTable::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    if (fault == Fault::None) faults_.erase(path);
    else faults_[path] = fault;
}

Fault FaultTable::For(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    return it == faults_.end() ? Fault::None : it->second;
}

void AnswerWithFault(Fault fault, const std::string& path, httplib::Response& res, const std::atomic<bool>& stopping) {
    switch (fault) {
        case Fault::None:
            return;
        case Fault::Hang:
            // Never a status line: the client sees a server that accepted and went quiet.
            SleepUnlessStopping(kLongestHang, stopping);
            res.status = 503;
            return;
        case Fault::Trickle:
            res.set_content_provider(kTrickleBytes, "text/plain", [&stopping](size_t, size_t, httplib::DataSink& sink) {
                return SleepUnlessStopping(kTrickleGap, stopping) && sink.write("x", 1);
            });
            return;
        case Fault::Error500:
            res.status = 500;
            res.set_content("<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html");
            return;
        case Fault::Truncate:
            // Promises a whole body, sends its start and closes the connection.
            res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("{\"cut\": ", 8);
                return false;
            });
            return;
        case Fault::RedirectHttp:
            res.set_redirect("http://example.com" + path, 302);
            return;
        case Fault::WrongContent:
            // What a captive portal sends instead of the file asked for.
            res.set_content(
                "<!DOCTYPE html><html><head><title>Sign in</title></head>"
                "<body><form>Sign in to this network to continue</form></body></html>",
                "text/html");
            return;
        case Fault::Oversize:
            // Chunked, so no length warns the client before the bytes come.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kOversizeBytes) {
                    sink.done();
                    return true;
                }
                static const std::string kChunk(64u << 10, 'x');
                return sink.write(kChunk.data(), kChunk.size());
            });
            return;
    }
}
