/*
 * Turns an advert kind and unit into a checked LoadedAdvert in two requests, one for the JSON
 * description and one for the picture it names. FetchAdvert asks for the description,
 * ReadAdvertDescription validates it field by field, and FetchPicture adds the decoded image. Each
 * step either passes the advert on or ends the chain by calling done with no advert and a reason,
 * so done is answered once whichever step fails. Nothing is delivered half filled.
 */
#include "services/ads/advert_source.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include "platform/app/application.h"
#include "platform/net/net.h"
#include "platform/ui/ui.h"
#include "services/promo/picture_download.h"
#include "services/ads/advert_module.h"
#include "services/services_address.h"

namespace ads {

namespace {

using engine::DataValue;

constexpr size_t kMaxTitle = 60;
constexpr size_t kMaxTagline = 90;
constexpr std::string_view kUnitPrefix = "sa-app-pub-";

// An empty text is refused, since the loop alone would accept it. The cast matters because isdigit
// is undefined for negative char values.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// A field of the description: missing keeps the default; present must be of its kind.
class Fields {
public:
    // Holds a reference to the object, so the parsed JSON must outlive this reader.
    Fields(const DataValue& object, std::string* why) : object_(object), why_(why) {}
    bool ok = true;

    // Being optional excuses only absence: a tagline that is present but empty, too long or not a
    // string still fails the whole description.
    void Text(const char* key, std::string& out, size_t maxLength, bool required) {
        const DataValue* v = object_.Find(key);
        if (!v) return required ? Fail(std::string(key) + " is missing") : void();
        if (!v->IsString() || v->AsString().empty() || v->AsString().size() > maxLength)
            return Fail(std::string(key) + " is not a text of 1-" + std::to_string(maxLength) + " characters");
        out = v->AsString();
    }
    void Seconds(const char* key, float& out) {
        const DataValue* v = object_.Find(key);
        if (!v) return Fail(std::string(key) + " is missing");
        // Both ends are allowed: 1 and 60 pass, 0.5 and 61 fail.
        if (!v->IsNumber() || v->AsNumber() < kMinAdvertSeconds || v->AsNumber() > kMaxAdvertSeconds)
            return Fail(std::string(key) + " is not a number of seconds from 1 to 60");
        out = static_cast<float>(v->AsNumber());
    }
    void Colour(const char* key, engine::Color& out) {
        const DataValue* v = object_.Find(key);
        if (!v) return;
        if (!v->IsArray() || v->AsArray().size() != 3) return Fail(std::string(key) + " is not [red, green, blue]");
        float rgb[3];
        for (size_t i = 0; i < 3; ++i) {
            const DataValue& c = v->AsArray()[i];
            if (!c.IsNumber() || c.AsNumber() < 0 || c.AsNumber() > 1)
                return Fail(std::string(key) + " has a part outside 0-1");
            rgb[i] = static_cast<float>(c.AsNumber());
        }
        // Written only after all three parts pass, so a bad colour never leaves a mixture; [0.5,
        // 0, 1] becomes that colour at full opacity.
        out = {rgb[0], rgb[1], rgb[2], 1.0f};
    }

    // Keeps the first reason only. Later checks still run after a failure, and without the test on
    // ok they would overwrite the cause with a consequence.
    void Fail(const std::string& reason) {
        if (ok && why_) *why_ = reason;
        ok = false;
    }

private:
    const DataValue& object_;
    std::string* why_;
};

std::string UrlOf(const std::string& address) { return ServicesAddress::Resolve(address); }

// The picture goes through the checked download (a temporary name, put in place only once it
// decodes); the poster shows the picture that check decoded.
void FetchPicture(LoadedAdvert advert, const AdvertArrival& done) {
    const std::string url = UrlOf(advert.picture);
    // Calling done directly is fine here, because this already runs inside the completion of the
    // description's request and not inside the caller's FetchAdvert.
    if (url.empty()) return done(std::nullopt, "the picture " + advert.picture + " has no server");
    const std::string folder = engine::Application::PersistentDataPath() + "/adverts";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // One file per kind, such as adverts/banner.png, so a new picture takes the place of the last
    // one and the folder does not grow with each load.
    const std::string path = folder + "/" + KindName(advert.kind) + ".png";
    Promo::DownloadPicture(url, path, [advert, done](std::shared_ptr<const engine::Picture> picture) mutable {
        if (!picture) return done(std::nullopt, "picture " + advert.picture + " did not arrive whole");
        advert.image = std::move(picture);
        done(advert, "");
    });
}

}  // namespace

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

std::optional<LoadedAdvert> ReadAdvertDescription(std::string_view text, AdKind expected, std::string* why) {
    std::string error;
    const DataValue json = DataValue::Parse(text, &error);
    if (!error.empty() || !json.IsObject()) {
        if (why) *why = error.empty() ? "not a JSON object" : error;
        return std::nullopt;
    }
    LoadedAdvert advert;
    advert.kind = expected;
    // The checks below run in order without stopping; f.ok at the end decides whether the advert
    // is returned or dropped.
    Fields f(json, why);
    std::string kind;
    f.Text("kind", kind, 16, true);
    if (f.ok && kind != KindName(expected)) f.Fail("kind is \"" + kind + "\", not \"" + KindName(expected) + "\"");
    f.Text("title", advert.title, kMaxTitle, true);
    f.Text("tagline", advert.tagline, kMaxTagline, false);
    f.Text("picture", advert.picture, 200, true);
    // f.ok must be tested first: a missing or refused picture leaves the string empty, and front()
    // on an empty string is undefined. The rfind from position 0 is a test for the prefix.
    if (f.ok && advert.picture.front() != '/' && advert.picture.rfind("https://", 0) != 0)
        f.Fail("picture is neither a path on the server nor an https address");
    f.Seconds("seconds", advert.seconds);
    f.Text("art", advert.art, 32, false);
    f.Colour("color", advert.color);
    f.Text("link", advert.link, 300, false);
    // An absent link is valid, so only one that was given is checked for an allowed address.
    if (f.ok && !advert.link.empty() && !engine::Http::AddressAllowed(advert.link))
        f.Fail("link is not an https address");
    if (!f.ok) return std::nullopt;
    return advert;
}

bool IsAdvertUnitId(std::string_view unitId) {
    // The 27 is 16 digits, a slash and 10 digits. This length test comes first so that the fixed
    // positions below, rest[16] and substr(17), are in range.
    if (unitId.size() != kUnitPrefix.size() + 27 || unitId.substr(0, kUnitPrefix.size()) != kUnitPrefix) return false;
    std::string_view rest = unitId.substr(kUnitPrefix.size());
    return AllDigits(rest.substr(0, 16)) && rest[16] == '/' && AllDigits(rest.substr(17));
}

void FetchAdvert(AdKind kind, const std::string& unitId, AdvertArrival done) {
    const std::string path = std::string("/ads/") + KindName(kind) + "?unit=" + unitId;
    const std::string url = UrlOf(path);
    if (AdvertSettings::advertsOff || url.empty()) {
        const std::string why = AdvertSettings::advertsOff ? "no fill (adverts are off)" : "no fill (no advert server)";
        // Answered a frame later, as a request would be.
        return PostLater([done, why] { done(std::nullopt, why); });
    }
    engine::Http::Get(url, [kind, path, done](const engine::HttpResponse& r) {
        if (!r.ok) return done(std::nullopt, path + ": " + r.error);
        if (r.body.empty()) return done(std::nullopt, "no fill");
        std::string why;
        std::optional<LoadedAdvert> advert = ReadAdvertDescription(r.body, kind, &why);
        if (!advert) return done(std::nullopt, "advert description from " + path + ": " + why);
        FetchPicture(std::move(*advert), done);
    });
}

}  // namespace ads
