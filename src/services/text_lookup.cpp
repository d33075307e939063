/*
 * Holds one lookup for the whole program; while it is empty, Localized returns the key.
 */
#include "services/text_lookup.h"

namespace {
TextLookup& Lookup() {
    static TextLookup lookup;
    return lookup;
}
}  // namespace

std::string Localized(const std::string& englishKey) { return Lookup() ? Lookup()(englishKey) : englishKey; }

void SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }
