#pragma once
// Where the SDK's adverts come from: the services server describes one advert per kind
// ("/ads/<kind>?unit=<unit id>": kind, title, picture path, length, and the poster's art,
// colour and link) and serves its picture. A load is whole only when both arrive and read
// well; an empty answer is the server's "no fill".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/ads/advert_sdk.h"

namespace ads {

struct LoadedAdvert {
    AdKind kind = AdKind::Interstitial;
    std::string title;
    std::string tagline;
    std::string picture;       // where the picture came from
    std::shared_ptr<const engine::Picture> image;  // the picture itself, decoded
    float seconds = 0;         // a video's length; an interstitial's wait before its close button
    std::string art = "target";  // the sprite the poster shows
    engine::Color color{0.11f, 0.42f, 0.78f, 1.0f};
    std::string link;          // what the poster's button opens; none: it only leaves the game
};

inline constexpr float kMinAdvertSeconds = 1.0f;
inline constexpr float kMaxAdvertSeconds = 60.0f;

// The description as the server wrote it; nothing and a reason naming the field when it is not
// one of `expected`.
std::optional<LoadedAdvert> ReadAdvertDescription(std::string_view text, AdKind expected, std::string* why);
// A unit identifier of the SDK's form: the prefix, a 16-digit publisher number, a slash and a
// 10-digit unit number.
bool IsAdvertUnitId(std::string_view unitId);

using AdvertArrival = std::function<void(std::optional<LoadedAdvert> advert, const std::string& error)>;
// Fetches the description, then the picture; done runs once on the main thread, in a later frame.
void FetchAdvert(AdKind kind, const std::string& unitId, AdvertArrival done);

}  // namespace ads
