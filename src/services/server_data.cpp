/*
 * Turns the text of the two configuration documents into their records, field by field.
 * ReadCommonData and ReadBaseData first parse the text through ParseObject, then walk it with a
 * Reader, which checks each value's type and range before it writes to the caller's record. Nested
 * objects get a Reader of their own whose path grows with the key, so a log line points at the
 * exact place. Only text that is not a JSON object fails the whole read; a bad value costs just
 * its own field.
 */
#include "services/server_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/net/net.h"

using engine::DataValue;

namespace {

// Reads the members of one record, saying once per key what was wrong with a value.
class Reader {
public:
    // Holds the object by reference, so the parsed document must outlive the reader. Both read
    // functions keep it in a local for that reason.
    Reader(const DataValue& object, std::string where) : object_(object), where_(std::move(where)) {}

    // Both arms of the conditional are void: one assigns, the other logs and leaves the field
    // alone.
    void Bool(const char* key, bool& out) const {
        if (const DataValue* v = Get(key)) v->IsBool() ? void(out = v->AsBool()) : Wrong(key, "a true or false");
    }
    void Text(const char* key, std::string& out) const {
        if (const DataValue* v = Get(key)) v->IsString() ? void(out = v->AsString()) : Wrong(key, "a text");
    }
    // A text that is an address the game may open or fetch: https, or http to this machine.
    void Address(const char* key, std::string& out) const {
        // Read into a local first, so a refused address never reaches the field. An empty text
        // counts as not given and is dropped without a log line.
        std::string text;
        Text(key, text);
        if (text.empty()) return;
        std::string why;
        if (engine::Http::AddressAllowed(text, &why))
            out = text;
        else
            Problem(key, "is not an address the game uses (" + why + ")");
    }
    // Works like Address: empty is ignored silently, and a text that fails IsPackageId is logged
    // and not stored.
    void Package(const char* key, std::string& out) const {
        std::string text;
        Text(key, text);
        if (text.empty()) return;
        if (IsPackageId(text))
            out = text;
        else
            Problem(key, "'" + text + "' is not a package identifier");
    }
    // Number checks the range before the cast, which keeps the conversion to int defined. A
    // fraction within range is cut toward zero, so 2.7 is stored as 2; Ints refuses such an entry
    // instead.
    void Int(const char* key, int& out, int low, int high) const {
        double d = 0;
        if (Number(key, d, low, high)) out = static_cast<int>(d);
    }
    void Float(const char* key, float& out, float low, float high) const {
        double d = 0;
        if (Number(key, d, low, high)) out = static_cast<float>(d);
    }
    // Entries must be whole numbers from low to high, both included. One bad entry refuses the
    // whole list, as List explains.
    void Ints(const char* key, std::vector<int>& out, int low, int high) const {
        List(key, out, [&](const DataValue& v, int& item) {
            if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || v.AsNumber() < low || v.AsNumber() > high)
                return false;
            item = static_cast<int>(v.AsNumber());
            return true;
        });
    }
    void Packages(const char* key, std::vector<std::string>& out) const {
        List(key, out, [](const DataValue& v, std::string& item) {
            if (!v.IsString() || !IsPackageId(v.AsString())) return false;
            item = v.AsString();
            return true;
        });
    }
    // Count is one past the highest value, so a count of 3 admits 0 to 2. The local starts from
    // the current value, and a refused or missing key therefore writes back what was there.
    template <class E>
    void Enum(const char* key, E& out, int count) const {
        int value = static_cast<int>(out);
        Int(key, value, 0, count - 1);
        out = static_cast<E>(value);
    }
    template <class E>
    void Enums(const char* key, std::vector<E>& out, int count) const {
        // The entry is checked as a number before it becomes an enumerator, so no value outside
        // the enumeration gets into the list.
        List(key, out, [count](const DataValue& v, E& item) {
            if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || v.AsNumber() < 0 || v.AsNumber() >= count)
                return false;
            item = static_cast<E>(static_cast<int>(v.AsNumber()));
            return true;
        });
    }
    // A nested record: read when present as an object.
    bool Record(const char* key, const std::function<void(const Reader&)>& read) const {
        const DataValue* v = Get(key);
        if (!v) return false;
        if (!v->IsObject()) {
            Wrong(key, "a record");
            return false;
        }
        // For VantryAd inside MenuAd the path becomes the source name followed by
        // .MenuAd.VantryAd. The nested reader lives only for this call, so the callback must not
        // keep it.
        read(Reader(*v, where_ + "." + key));
        return true;
    }

private:
    // An explicit null is treated like a missing key: the field stays as it is and nothing is
    // logged.
    const DataValue* Get(const char* key) const {
        const DataValue* v = object_.Find(key);
        return v && !v->IsNull() ? v : nullptr;
    }
    bool Number(const char* key, double& out, double low, double high) const {
        const DataValue* v = Get(key);
        if (!v) return false;
        if (!v->IsNumber()) {
            Wrong(key, "a number");
            return false;
        }
        const double d = v->AsNumber();
        // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
        if (!(d >= low && d <= high)) {
            Problem(key, "is outside " + std::to_string(static_cast<long long>(low)) + "-" +
                             std::to_string(static_cast<long long>(high)));
            return false;
        }
        out = d;
        return true;
    }
    template <class T, class F>
    void List(const char* key, std::vector<T>& out, F item) const {
        const DataValue* v = Get(key);
        if (!v) return;
        if (!v->IsArray()) return Wrong(key, "a list");
        // Collected aside and moved over only when every entry has passed, so the caller's list is
        // never half replaced. An empty array is valid and empties the list.
        std::vector<T> read;
        for (const DataValue& entry : v->AsArray()) {
            T value{};
            if (!item(entry, value)) return Problem(key, "has an entry that is not allowed");
            read.push_back(std::move(value));
        }
        out = std::move(read);
    }
    void Wrong(const char* key, const char* wanted) const { Problem(key, std::string("is not ") + wanted); }
    // The default in the message is whatever the caller's record held before the read.
    void Problem(const char* key, const std::string& what) const {
        engine::Debug::LogError(where_ + "." + key + " " + what + "; the default stands");
    }

    const DataValue& object_;
    std::string where_;
};

// The parser's error is empty when the text is valid JSON of another kind, such as a top-level
// array; the message then says so. The caller may pass null for why.
bool ParseObject(std::string_view text, const std::string& source, DataValue& out, std::string* why) {
    std::string error;
    out = DataValue::Parse(text, &error);
    if (!error.empty() || !out.IsObject()) {
        if (why) *why = source + ": " + (error.empty() ? std::string("not a JSON object") : error);
        return false;
    }
    return true;
}

// Copy sizes the advert rotation may count to, and the longest advert delay, in seconds.
constexpr int kMaxRotation = 100;
constexpr float kMaxDelay = 600.0f;
// Highest level number a popup list may name; a list holding 1001 is refused as a whole.
constexpr int kMaxLevel = 1000;

}  // namespace

bool IsPackageId(const std::string& text) {
    if (text.size() > 255) return false;
    int names = 0;
    size_t start = 0;
    // The bound includes text.size() so that a trailing dot is caught: "com.game." leaves start at
    // 9, the size, and the empty last name fails below. Empty text fails the same way on the first
    // pass.
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string::npos) end = text.size();
        // The cast matters because isalpha is undefined for negative char values, which bytes
        // beyond ASCII can have.
        if (end == start || !std::isalpha(static_cast<unsigned char>(text[start]))) return false;
        for (size_t i = start; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (!std::isalnum(c) && c != '_') return false;
        }
        ++names;
        start = end + 1;
    }
    // "game" has one name and fails; "com.example.game" counts three and passes.
    return names >= 2;
}

// Writes only the fields whose values pass, so the record should hold its defaults on entry. The
// result is true even if every single value was refused.
bool ReadCommonData(std::string_view text, const std::string& source, CommonData& out, std::string* why) {
    DataValue doc;
    if (!ParseObject(text, source, doc, why)) return false;
    const Reader r(doc, source);
    r.Record("MenuAd", [&](const Reader& m) {
        m.Packages("excludeMenuAds", out.MenuAd.excludeMenuAds);
        m.Record("VantryAd", [&](const Reader& v) {
            v.Address("Landscape_Link", out.MenuAd.VantryAd.Landscape_Link);
            v.Address("Portrait_Link", out.MenuAd.VantryAd.Portrait_Link);
            v.Package("PackageName", out.MenuAd.VantryAd.PackageName);
        });
    });
    r.Record("ExitPage", [&](const Reader& e) {
        e.Address("Landscape_Link", out.ExitPage.Landscape_Link);
        e.Address("Portrait_Link", out.ExitPage.Portrait_Link);
    });
    // A package identifier when it holds a dot, otherwise a publisher name.
    std::string more;
    r.Text("MoreGames", more);
    if (!more.empty()) {
        // With a dot the text must pass IsPackageId; without one, a name such as "Example Games"
        // passes if it is at most 100 characters of letters, digits, spaces, underscores and
        // hyphens.
        const bool plausible = more.find('.') != std::string::npos
                                   ? IsPackageId(more)
                                   : more.size() <= 100 && std::all_of(more.begin(), more.end(), [](unsigned char c) {
                                         return std::isalnum(c) || c == ' ' || c == '_' || c == '-';
                                     });
        if (plausible)
            out.MoreGames = more;
        else
            engine::Debug::LogError(source + ".MoreGames '" + more +
                                    "' is neither a package nor a publisher name; the default stands");
    }
    r.Record("MiniMoreGames", [&](const Reader& m) {
        m.Bool("isEnabled", out.MiniMoreGames.isEnabled);
        m.Address("folderLocation", out.MiniMoreGames.folderLocation);
        m.Packages("miniGamesPkg", out.MiniMoreGames.miniGamesPkg);
        m.Int("version", out.MiniMoreGames.version, 0, 1 << 30);
    });
    return true;
}

bool ReadBaseData(std::string_view text, const std::string& source, BaseData& out, std::string* why) {
    DataValue doc;
    if (!ParseObject(text, source, doc, why)) return false;
    const Reader r(doc, source);
    // Counts derived from the last enumerators: NEWREQUEST is 10, so 11 values, 0 to 10, are
    // admitted. An enumerator added after the last one must be named here, or its value is
    // refused.
    constexpr int kAds = static_cast<int>(ADS::NEWREQUEST) + 1;
    constexpr int kShowing = static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL) + 1;
    r.Enum("InterstitialAdsShowingType", out.InterstitialAdsShowingType, kShowing);
    r.Enum("RewardedAdsShowingType", out.RewardedAdsShowingType, kShowing);
    r.Int("BackupRotationalInterstitialAdsCount", out.BackupRotationalInterstitialAdsCount, 0, kMaxRotation);
    r.Int("BackupRotationalRewardedAdsCount", out.BackupRotationalRewardedAdsCount, 0, kMaxRotation);
    r.Enums("MenuAds", out.MenuAds, kAds);
    r.Enums("VideoAds", out.VideoAds, kAds);
    r.Enums("RewardVideoAds", out.RewardVideoAds, kAds);
    r.Enums("InterstitialAds", out.InterstitialAds, kAds);
    r.Record("Share", [&](const Reader& s) {
        s.Address("FacebookShare", out.Share.FacebookShare);
        s.Address("WhatsAppShare", out.Share.WhatsAppShare);
        s.Address("TwitterShare", out.Share.TwitterShare);
    });
    r.Record("RatePopUp", [&](const Reader& p) {
        p.Bool("isEnabled", out.RatePopUp.isEnabled);
        p.Ints("levelNumbers", out.RatePopUp.levelNumbers, 0, kMaxLevel);
        p.Text("message", out.RatePopUp.message);
        p.Int("Coins", out.RatePopUp.Coins, 0, 1 << 30);
        p.Bool("isNotNowButton", out.RatePopUp.isNotNowButton);
    });
    r.Record("SharePopUp", [&](const Reader& p) {
        p.Ints("levelNumbers", out.SharePopUp.levelNumbers, 0, kMaxLevel);
        p.Text("message", out.SharePopUp.message);
        p.Int("Coins", out.SharePopUp.Coins, 0, 1 << 30);
    });
    r.Record("AdsDelay", [&](const Reader& d) {
        d.Float("AdToAdDelay", out.AdsDelay.AdToAdDelay, 0.0f, kMaxDelay);
        d.Float("LevelCompletedDelay", out.AdsDelay.LevelCompletedDelay, 0.0f, kMaxDelay);
        d.Float("LevelFailedDelay", out.AdsDelay.LevelFailedDelay, 0.0f, kMaxDelay);
    });
    r.Bool("isBannerAdAvailable", out.isBannerAdAvailable);
    r.Bool("isMiniBannerAdAvailable", out.isMiniBannerAdAvailable);
    r.Bool("isAdaptiveBannerAdAvailable", out.isAdaptiveBannerAdAvailable);
    // Here the result of Record is kept: present is true even for an empty version object, and
    // false when the key is missing, null or not an object.
    out.version.present = r.Record("version", [&](const Reader& v) {
        v.Text("armv7", out.version.armv7);
        v.Text("x86", out.version.x86);
    });
    r.Bool("isalterAds", out.isalterAds);
    r.Record("ExitGame", [&](const Reader& e) {
        e.Address("gameLink", out.ExitGame.gameLink);
        e.Package("gamePackage", out.ExitGame.gamePackage);
    });
    r.Int("exitPageAdType", out.exitPageAdType, 0, 2);
    return true;
}
