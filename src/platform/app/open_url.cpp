// Opening addresses: store links turned into the web store's pages, then only https (and http
// to this machine, for development) handed to the opener, which never goes through a shell.

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/names.h"

namespace engine {

namespace {

struct StoreLink {
    std::string_view store;
    std::string_view web;
};
// The store's own links and the web pages that show the same.
constexpr std::array kStoreLinks{
    StoreLink{"market://details?id=", "https://play.google.com/store/apps/details?id="},
    StoreLink{"market://search?q=pub:", "https://play.google.com/store/search?q=pub:"},
};
constexpr std::array<std::string_view, 3> kLoopbackHosts{"127.0.0.1", "localhost", "[::1]"};

bool DefaultOpener(const std::string& url) {
    Debug::Log("open url: " + url);
    return true;
}

Application::UrlOpener& Opener() {
    static Application::UrlOpener opener = DefaultOpener;
    return opener;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUnreserved(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Escaped(unsigned char c) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    return buf;
}

// A store value as a query value: what may not stand there as it is escaped, and escapes
// already made are kept so a value is never escaped twice.
std::string QueryValue(std::string_view v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        bool escape = v[i] == '%' && i + 2 < v.size() && IsHex(v[i + 1]) && IsHex(v[i + 2]);
        out += IsUnreserved(v[i]) || escape ? std::string(1, v[i]) : Escaped(static_cast<unsigned char>(v[i]));
    }
    return out;
}

// The address as it can stand in one log line.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url) out += IsControl(c) ? Escaped(static_cast<unsigned char>(c)) : std::string(1, c);
    return out;
}

// The web address a store link shows, or the address itself; empty with the reason when a
// store link is not one of ours.
std::string WebAddress(const std::string& url, std::string& why) {
    for (const StoreLink& link : kStoreLinks) {
        if (!StartsWith(url, link.store)) continue;
        std::string_view value = std::string_view(url).substr(link.store.size());
        if (value.empty()) {
            why = "the store link names nothing after " + std::string(link.store);
            return "";
        }
        return std::string(link.web) + QueryValue(value);
    }
    if (StartsWith(url, "market:")) {
        why = "a store link is opened only as market://details?id= or market://search?q=pub:";
        return "";
    }
    return url;
}

// Why the address may not be opened; empty when it may.
std::string Refusal(std::string_view url) {
    for (char c : url)
        if (c == ' ') return "it holds a space";
    size_t colon = url.find("://");
    std::string_view scheme = colon == std::string_view::npos ? "" : url.substr(0, colon);
    bool https = EqualsIgnoreCase(scheme, "https"), http = EqualsIgnoreCase(scheme, "http");
    if (!https && !http) return "only https addresses are opened";

    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A user part makes an address read as another host ("https://trusted@elsewhere").
    if (authority.find('@') != std::string_view::npos) return "it carries a user name before the host";
    std::string_view host = authority.substr(0, authority.find(':'));
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return "it names no host";
        host = authority.substr(0, close + 1);
    }
    if (host.empty() || host == "[]") return "it names no host";
    std::string_view port = authority.substr(host.size());
    if (!port.empty() && (port.size() == 1 || port.front() != ':' || !AllDigits(port.substr(1))))
        return "its port is not a number";
    if (http) {
        for (std::string_view loopback : kLoopbackHosts)
            if (EqualsIgnoreCase(host, loopback)) return "";
        return "http is opened only on this machine (127.0.0.1, localhost); use https";
    }
    return "";
}

}  // namespace

void Application::SetUrlOpener(UrlOpener opener) { Opener() = opener ? std::move(opener) : DefaultOpener; }

bool Application::OpenURL(const std::string& url) {
    std::string why;
    for (char c : url)
        if (IsControl(c)) why = "it holds a control character";
    std::string address = why.empty() ? WebAddress(url, why) : "";
    if (why.empty()) why = Refusal(address);
    if (!why.empty()) {
        Debug::LogError("open url: refusing \"" + Printable(url) + "\": " + why);
        return false;
    }
    return Opener()(address);
}

}  // namespace engine
