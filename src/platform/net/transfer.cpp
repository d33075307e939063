/*
 * Carries one HTTP request through its redirects, one hop at a time. The owner calls StartHop to
 * arm the curl handle, runs it, then hands curl's result code to FinishHop; true means another
 * StartHop is due, false means the result is ready to take. While a hop runs, curl hands body
 * bytes to OnBody, which may stop the transfer and leave a flag for FinishHop to explain. A single
 * deadline covers all hops, and a download grows in a part file that takes its final name on
 * success.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/net/net_internal.h"

namespace engine::detail {

namespace {

using Clock = std::chrono::steady_clock;

// At least 1, because curl does not read a timeout of 0 as an immediate one: 2.5 s gives 2500 and
// 0.0001 s gives 1.
long Milliseconds(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0f)); }

std::string Seconds(float seconds) {
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

}  // namespace

// The later members read request_, since the parameter has been moved from, so request_ must be
// declared before them. The deadline runs from here, so time spent queued counts.
Transfer::Transfer(uint64_t id, HttpRequest request)
    : id_(id),
      request_(std::move(request)),
      url_(request_.url),
      deadline_(Clock::now() + std::chrono::milliseconds(Milliseconds(request_.totalTimeoutSeconds))) {}

// Also reached by a cancelled transfer, whose open part file Abandon closes and deletes.
Transfer::~Transfer() {
    Abandon();
    curl_slist_free_all(headers_);
    if (easy_) curl_easy_cleanup(easy_);
}

bool Transfer::StartHop() {
    // Reusing one handle across hops keeps its connection for a redirect to the same host.
    if (easy_) curl_easy_reset(easy_);
    else easy_ = curl_easy_init();
    if (!easy_) return Fail("cannot start a transfer");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // The message names the whole limit, not the time that was left.
    if (left <= 0) return Fail("timed out after " + Seconds(request_.totalTimeoutSeconds));
    received_ = 0;
    body_.clear();
    curlError_[0] = '\0';
    curl_slist_free_all(headers_);
    headers_ = nullptr;

    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    // Transfers run on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // The local server is never reached through a proxy of the environment's.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Redirects are followed here, hop by hop, so each address is checked before it is asked.
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    // Connecting may not outlast the deadline: a limit of 10 s with 3 s left becomes 3000 ms.
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(Milliseconds(request_.connectTimeoutSeconds), left));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    // Refuses a body whose announced length is too large; Receive counts the bytes for one that
    // announces none.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBytes));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (request_.method == "POST") {
        headers_ = curl_slist_append(nullptr, ("Content-Type: " + request_.contentType).c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // Curl keeps this pointer without copying, so the body must stay unchanged until the hop
        // ends.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->Receive(data, size * count);
}

// Returning a count other than n makes curl end the transfer with a write error.
size_t Transfer::Receive(const char* data, size_t n) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // The bodies of redirects and failures are never kept.
    if (status < 200 || status > 299) return n;
    // The limit itself is allowed: with 1000 as the limit and 900 received, 100 more pass and 101
    // do not.
    if (received_ + n > request_.maxBytes) {
        tooBig_ = true;
        return 0;
    }
    received_ += n;
    if (request_.downloadPath.empty()) {
        body_.append(data, n);
        return n;
    }
    // Opened at the first kept bytes, so a redirect or a failed status creates no file.
    if (!file_) file_ = std::fopen(PartPath().c_str(), "wb");
    if (!file_ || std::fwrite(data, 1, n, file_) != n) {
        writeFailed_ = true;
        return 0;
    }
    return n;
}

bool Transfer::FinishHop(int curlCode) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    const int code = static_cast<int>(status);
    // The flags come before curl's code, which would report a stop made by Receive as a mere write
    // error.
    if (tooBig_ || curlCode == CURLE_FILESIZE_EXCEEDED)
        return Fail("body larger than " + std::to_string(request_.maxBytes) + " bytes", code);
    if (writeFailed_) return Fail("cannot write " + request_.downloadPath, code);
    if (curlCode == CURLE_OPERATION_TIMEDOUT) {
        // Curl gives one code for both limits. A timeout within 50 ms of the deadline counts as
        // the total one, as timers may fire slightly early.
        const bool total = Clock::now() + std::chrono::milliseconds(50) >= deadline_;
        return Fail("timed out after " + Seconds(total ? request_.totalTimeoutSeconds : request_.connectTimeoutSeconds),
                    code);
    }
    if (curlCode == CURLE_PARTIAL_FILE) return Fail("body cut short: " + std::string(curlError_), code);
    if (curlCode != CURLE_OK)
        return Fail(curlError_[0] ? std::string(curlError_) : curl_easy_strerror(static_cast<CURLcode>(curlCode)), code);
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    // Without a target address a 3xx status falls through and fails as a plain status.
    if (code >= 300 && code <= 399 && location) return Redirect(code);
    if (code < 200 || code > 299) return Fail("status " + std::to_string(code), code);
    return Succeed(code);
}

bool Transfer::Redirect(int status) {
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    const std::string target = location;
    if (hops_ >= request_.maxRedirects)
        return Fail("more than " + std::to_string(request_.maxRedirects) + " redirects", status);
    std::string why;
    if (!Http::AddressAllowed(target, &why)) return Fail("redirect refused: " + why, status);
    if (IsHttps(url_) && !IsHttps(target)) return Fail("redirect from https to http refused: " + target, status);
    ++hops_;
    url_ = target;
    // As browsers do: a POST redirected by 301, 302 or 303 becomes a GET.
    if (status != 307 && status != 308) {
        request_.method = "GET";
        request_.body.clear();
    }
    return true;
}

bool Transfer::Succeed(int status) {
    if (!request_.downloadPath.empty()) {
        // An empty body never reached Receive, so its empty file is created here.
        if (!file_) file_ = std::fopen(PartPath().c_str(), "wb");
        // Closing flushes the last buffered bytes, so a full disk may show up here, before the
        // rename.
        const bool written = file_ && std::fclose(file_) == 0;
        file_ = nullptr;
        std::error_code ec;
        if (written) std::filesystem::rename(PartPath(), request_.downloadPath, ec);
        if (!written || ec) return Fail("cannot write " + request_.downloadPath, status);
    }
    result_.ok = true;
    result_.status = status;
    result_.body = std::move(body_);
    result_.error.clear();
    return false;
}

// Returns false so that a caller can end the hop with it in one statement.
bool Transfer::Fail(std::string why, int status) {
    Abandon();
    result_.ok = false;
    result_.status = status;
    result_.body.clear();
    result_.error = std::move(why);
    return false;
}

// May run twice, from Fail and the destructor: the file pointer is cleared and a missing part file
// is ignored.
void Transfer::Abandon() {
    if (request_.downloadPath.empty()) return;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!result_.ok) {
        std::error_code ec;
        std::filesystem::remove(PartPath(), ec);
    }
}

}  // namespace engine::detail
