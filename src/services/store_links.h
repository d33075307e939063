#pragma once
// The store addresses the services open: this app's page, another app's page and a publisher's
// list. Text from the configuration is checked or escaped before it becomes part of one.

#include <optional>
#include <string>
#include <string_view>

// "market://details?id=" + the package identifier.
std::string StorePageLink(const std::string& packageName);
// The more-games target: a value holding a "." must be a package identifier and opens that
// app's page; any other non-empty value is a publisher name, escaped into the publisher search.
// None (with why) for an empty value or a dotted one that is no package identifier.
std::optional<std::string> MoreGamesLink(const std::string& value, std::string& why);
// Every byte but letters, digits and "-._~" as %XX, so the text stays one query value.
std::string PercentEncoded(std::string_view text);
