/*
 * Decides whether a request may go to an address, looking at nothing but its scheme and host as
 * curl parses them. https passes with any host, http passes for three loopback names, and
 * everything else is refused with a reason.
 */
#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/net/net.h"
#include "platform/net/net_internal.h"

namespace engine {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// One part of a parsed address, empty when it has none.
std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // curl allocates text, so it is copied into a string and released with curl_free.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

// Returns false so that a caller can set the reason and fail in one statement; why may be null.
bool Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

}  // namespace

bool Http::AddressAllowed(const std::string& url, std::string* why) {
    detail::EnsureCurlReady();
    // Parsed by curl itself, so the host checked is the host curl would connect to.
    UrlHandle parsed(curl_url(), &curl_url_cleanup);
    if (!parsed) return Refuse(why, "cannot parse addresses");
    // With no flags curl does not guess a scheme, so "example.com/x" fails here.
    if (CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK)
        return Refuse(why, "not an address (" + std::string(curl_url_strerror(rc)) + "): " + url);
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    if (scheme == "https") return true;
    if (scheme != "http") return Refuse(why, "only https or loopback http is allowed, not " + scheme + ": " + url);
    std::string host = Part(parsed.get(), CURLUPART_HOST);
    // Host names ignore case, so "LOCALHOST" must match too. The unsigned char cast keeps tolower
    // defined for bytes above 127.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "127.0.0.1" || host == "[::1]" || host == "localhost") return true;
    return Refuse(why, "http goes only to 127.0.0.1, ::1 or localhost, not " + host + ": " + url);
}

}  // namespace engine
