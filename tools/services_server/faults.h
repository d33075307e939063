#pragma once
// Faults a path can be set to answer with, so a client's handling of a bad server can be tried.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

enum class Fault { None, Hang, Trickle, Error500, Truncate, RedirectHttp, WrongContent, Oversize };

std::optional<Fault> ParseFault(const std::string& name);

class FaultTable {
public:
    void Set(const std::string& path, Fault fault);
    Fault For(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

// Answers a request for path as the fault says. A hang or a trickle ends early once stopping
// is set, so the server can always stop quickly.
void AnswerWithFault(Fault fault, const std::string& path, httplib::Response& res, const std::atomic<bool>& stopping);
