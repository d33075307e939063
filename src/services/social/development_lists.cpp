/*
 * Fetches a JSON list from the services server and hands the parsed result, or nullopt, to the
 * caller's callback; both public functions differ only in path, list type and reader.
 */
#include "services/social/development_lists.h"

#include <string>
#include <utility>

#include "platform/core/core.h"
#include "platform/net/net.h"
#include "services/services_address.h"

namespace {

template <class List>
void Fetch(const std::string& path,
           bool (*read)(std::string_view, const std::string&, List&, std::string&),
           std::function<void(std::optional<List>)> done) {
    const std::string url = ServicesAddress::Resolve(path);
    // Without a server, done runs before Fetch returns, so callers must be ready for the callback
    // at once.
    if (url.empty()) {
        engine::Debug::LogError(path + ": no services server to ask");
        return done(std::nullopt);
    }
    engine::Http::Get(url, [url, read, done = std::move(done)](const engine::HttpResponse& r) {
        List list;
        std::string why = r.error;
        if (r.ok && read(r.body, url, list, why)) return done(std::move(list));
        // The reader's message already names the url as its source; a transport error does not, so
        // it is added.
        engine::Debug::LogError(r.ok ? why : url + ": " + why);
        done(std::nullopt);
    });
}

}  // namespace

void FetchFacebookFriends(std::function<void(std::optional<FacebookFriends>)> done) {
    Fetch<FacebookFriends>("/social/friends", &ReadFacebookFriends, std::move(done));
}

void FetchAppRequests(std::function<void(std::optional<AppRequests>)> done) {
    Fetch<AppRequests>("/social/requests", &ReadAppRequests, std::move(done));
}
