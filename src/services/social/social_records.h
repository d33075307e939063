#pragma once
// The social network's friend and request lists in its own JSON shapes (the field names are
// the JSON keys). A request without a sender, or of a kind other than "ask", "give" or none, is
// dropped as it is read, so nothing after this has to ask.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct User {
    std::string name;
    std::string id;
};

struct FacebookFriends {
    std::vector<User> data;
};

struct FacebookApplication {
    std::string id;
    std::string name;
    std::string category;
    std::string link;
};

struct AppRequest {
    FacebookApplication application;
    std::string created_time;
    // "ask", "give" or empty (also when the network sent null).
    std::string data;
    User from;
    std::optional<User> to;
    std::string id;
    std::string message;
};

struct AppRequests {
    std::vector<AppRequest> data;
};

struct AppRequestUser {
    std::string id;
    std::vector<FacebookFriends> apprequests;
};

struct AppRequestsByFriend {
    std::vector<AppRequestUser> friends;
};

struct AppRequestsAskGet {
    std::vector<AppRequest> asks;
    std::vector<AppRequest> gives;
    std::vector<AppRequest> empty;
};

// Reads a list document; false with why (naming `source`) when the text is not one. Entries
// that cannot be used are left out, each with one log line naming `source`.
bool ReadFacebookFriends(std::string_view text, const std::string& source, FacebookFriends& out, std::string& why);
bool ReadAppRequests(std::string_view text, const std::string& source, AppRequests& out, std::string& why);
