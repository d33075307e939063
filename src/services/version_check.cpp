/*
 * Decides whether to ask for an update by comparing dotted versions number by number. Equal texts
 * are settled before parsing, so they ask for nothing even when they are no version.
 */
#include "services/version_check.h"

#include <charconv>
#include <optional>
#include <vector>

namespace {

// "1.2.10" as its numbers; none when a part is not a number.
std::optional<std::vector<long>> Parts(const std::string& v) {
    std::vector<long> out;
    size_t start = 0;
    // The <= gives a trailing dot its empty last part, so "1.2." is rejected just as "1..2" and
    // "1.2b" are.
    while (start <= v.size()) {
        size_t end = v.find('.', start);
        if (end == std::string::npos) end = v.size();
        long n = 0;
        auto [ptr, ec] = std::from_chars(v.data() + start, v.data() + end, n);
        if (end == start || ec != std::errc() || ptr != v.data() + end) return std::nullopt;
        out.push_back(n);
        start = end + 1;
    }
    return out;
}

}  // namespace

bool PublishedVersionAsksUpdate(const std::string& published, bool present, const std::string& ours) {
    if (!present || published.empty()) return true;
    if (published == ours) return false;
    auto theirs = Parts(published), mine = Parts(ours);
    if (!theirs || !mine) return true;
    // Missing trailing parts count as 0, so 1.2 is 1.2.0.
    for (size_t i = 0; i < std::max(theirs->size(), mine->size()); ++i) {
        const long a = i < theirs->size() ? (*theirs)[i] : 0, b = i < mine->size() ? (*mine)[i] : 0;
        // The first differing part decides: 1.10 against 1.9 compares 10 with 9 and asks.
        if (a != b) return a > b;
    }
    return false;
}
