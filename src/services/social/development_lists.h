#pragma once
// The friend and request lists from the services server's development stand-in of the social
// network ("/social/friends", "/social/requests"); the shipped adapter never asks for them.

#include <functional>
#include <optional>

#include "services/social/social_records.h"

// done gets the list, or nullopt after one log line naming the address and what is wrong.
// done runs on the main thread.
void FetchFacebookFriends(std::function<void(std::optional<FacebookFriends>)> done);
void FetchAppRequests(std::function<void(std::optional<AppRequests>)> done);
