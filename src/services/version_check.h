#pragma once
// Whether a published version asks the player to update: it does when it is newer than ours,
// or missing, or not a version at all; not when it is the same or older.

#include <string>

bool PublishedVersionAsksUpdate(const std::string& published, bool present, const std::string& ours);
