// The advertising SDK's adverts: one description per kind and the picture they show.

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "routes.h"
#include "server_context.h"

namespace {

// A 2x2 picture for a data folder that has none of its own.
constexpr unsigned char kFallbackPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x90, 0xcb, 0x3b, 0xf1, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x4d, 0xc4, 0x09,
    0x4d, 0xdb, 0x59, 0x97, 0x91, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// kind is also the last part of the advert's route and decides which duration Describe sends.
struct HouseAdvert {
    const char* kind;
    const char* title;
    const char* tagline;
    const char* art;
    double color[3];
};

// The house adverts of our own made-up apps.
constexpr HouseAdvert kHouseAdverts[] = {
    {"banner", "Orchard Pop: pick, match, win", "", "coin", {0.85, 0.33, 0.20}},
    {"interstitial", "Harbour Hop", "Ferry the whole town across the bay", "target", {0.09, 0.47, 0.62}},
    {"rewarded", "Oasis Outpost", "Hold the line in the dunes. Free to play!", "gun_rifle", {0.80, 0.45, 0.13}},
};

// Reads the durations from the stock on each call, so a change made through the control path shows
// in the next answer. An empty tagline is replaced by the title, as happens for the banner.
nlohmann::json Describe(const HouseAdvert& a, const AdvertStock& stock) {
    // Made a string so that the text is compared; two char pointers would compare addresses. Every
    // kind but "rewarded" gets the close button's wait as its seconds, the banner too.
    const bool video = std::string(a.kind) == "rewarded";
    return {{"kind", a.kind},
            {"title", a.title},
            {"tagline", a.tagline[0] ? a.tagline : a.title},
            {"picture", "/ads/picture.png"},
            {"seconds", video ? stock.videoSeconds.load() : stock.closeAfterSeconds.load()},
            {"art", a.art},
            {"color", {a.color[0], a.color[1], a.color[2]}}};
}

// Reads the file afresh for each request, so a replaced picture is served without a restart.
std::string PictureBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
    // The length is passed because the bytes contain zeros, where a C string would end.
    return std::string(reinterpret_cast<const char*>(kFallbackPicture), sizeof kFallbackPicture);
}

}  // namespace

void AddAdvertRoutes(httplib::Server& server, ServerContext& context) {
    for (const HouseAdvert& advert : kHouseAdverts) {
        // The handler keeps references: advert points into the static table, and context must
        // outlive the server's handlers.
        server.Get(std::string("/ads/") + advert.kind, [&context, &advert](const httplib::Request&, httplib::Response& res) {
            // No fill: an empty answer.
            if (!context.adverts.available) {
                res.status = 204;
                return;
            }
            res.set_content(Describe(advert, context.adverts).dump(), "application/json");
        });
    }
    server.Get("/ads/picture.png", [&context](const httplib::Request&, httplib::Response& res) {
        res.set_content(PictureBytes(context.data / "pictures" / "advert.png"), "image/png");
    });
}
