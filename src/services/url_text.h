#pragma once
// Text put into an address: every byte but the unreserved ones (letters, digits, "-._~") is
// percent-encoded, so a value from a server or a player can never add a path, a query or a
// fragment of its own.

#include <string>

std::string PercentEncode(const std::string& text);
