/*
 * Accepts a text as a store identifier when it has at least two names joined by dots, each
 * starting with a letter.
 */
#include <algorithm>

#include "services/server_data.h"

namespace {
// ASCII only, whatever the locale: a store identifier is never anything else.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
}  // namespace

bool IsPackageId(const std::string& text) {
    int names = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('.', start), text.size());
        // Catches empty names: in "a." the second start is 2, equal to the size, so end == start.
        if (end == start || !IsLetter(text[start])) return false;
        for (size_t i = start + 1; i < end; ++i)
            if (!IsNameChar(text[i])) return false;
        ++names;
        start = end + 1;
    }
    return names >= 2;
}
