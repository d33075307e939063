#include "services/store_links.h"

#include <cstdio>

#include "services/server_data.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string StorePageLink(const std::string& packageName) { return "market://details?id=" + packageName; }

std::optional<std::string> MoreGamesLink(const std::string& value, std::string& why) {
    if (value.empty()) {
        why = "no more-games target is set";
        return std::nullopt;
    }
    if (value.find('.') == std::string::npos) return "market://search?q=pub:" + PercentEncoded(value);
    if (IsPackageId(value)) return StorePageLink(value);
    why = "'" + value + "' holds a '.' but is not a package identifier";
    return std::nullopt;
}

std::string PercentEncoded(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Without the unsigned cast a byte above 0x7F could turn negative and print as more than
        // two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
            continue;
        }
        // Room for the percent sign, two digits and the terminating zero.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        out += escaped;
    }
    return out;
}
