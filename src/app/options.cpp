/*
 * Turns the command line into an Options value in one pass, from left to right. Each value is
 * checked as it is read, and the first bad one ends parsing with a message in error and no
 * options. A repeated option keeps its last value. Limits that depend on two options together are
 * checked after the loop, when both are final.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "app/run_limits.h"
#include "platform/net/net.h"

namespace app {
namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // Success needs the whole text to be used, so "12abc" fails, as do an empty text, a leading
    // space and a number too big for T.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

std::string Text(float f) {
    char buf[32];
    // Without a precision this writes the shortest text that reads back as the same float, so 0.1
    // shows as 0.1. It adds no terminating zero, hence the length taken from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general);
    return std::string(buf, res.ptr);
}

bool ParseSize(std::string_view text, int& w, int& h) {
    // Splits at the first x, so "640x480x2" fails on "480x2". On failure w and h may already be
    // changed, which does no harm as the caller then drops its options.
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}
}  // namespace

const char* UsageText() {
    return "usage: steadyaim [--headless] [--level N] [--scene NAME] [--script FILE] [--frames N | --seconds S]\n"
           "                 [--dt SECONDS] [--size WxH] [--data-dir DIR] [--assets DIR] [--services URL]\n"
           "                 [--fullscreen] [--frame-times] [--no-ads]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i onto the value so the loop does not read it as an option. A leading dash is
        // accepted here, which lets "--level -1" reach the level's own message.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = std::string(a) + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--services") {
            if (!value(v)) return std::nullopt;
            std::string why;
            std::string address(v);
            while (!address.empty() && address.back() == '/') address.pop_back();
            // The address is checked with exactly one slash at its end, however many were typed,
            // but stored without it.
            if (!engine::Http::AddressAllowed(address + "/", &why)) {
                error = "--services needs an https address, or http on this machine, not '" + std::string(v) + "': " + why;
                return std::nullopt;
            }
            o.services = address;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assetsDir = v;
        } else if (a == "--level") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // Only the lower bound is tested here; a number past the last level still parses.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--level needs a level number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0 || n > kMaxFrames) {
                error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            float f = 0;
            if (!value(v)) return std::nullopt;
            // Written as !(f > 0) because "nan" parses as a float and fails every comparison: f <=
            // 0 would let it through.
            if (!ParseNumber(v, f) || !(f > 0) || f > kMaxSeconds) {
                error = "--seconds needs a number above 0 and at most 86400 (a day), not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seconds = f;
        } else if (a == "--dt") {
            float f = 0;
            if (!value(v)) return std::nullopt;
            // The limits are cast to float to match the parsed value. The float nearest 0.0001
            // lies slightly below the double, so comparing as doubles would refuse the very
            // minimum the message offers.
            if (!ParseNumber(v, f) || !(f >= static_cast<float>(kMinDt)) || f > static_cast<float>(kMaxDt)) {
                error = "--dt needs a number from 0.0001 to 1 (seconds a frame), not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.dt = f;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    // Waits until the loop is done because --dt may come after --seconds. Each can be in range
    // while the pair is not: 86400 seconds at 0.0001 a frame is about 864 million frames.
    if (o.seconds && FramesFor(*o.seconds, o.dt) > kMaxFrames) {
        error = "--seconds " + Text(*o.seconds) + " at --dt " + Text(o.dt) + " makes more than " +
                std::to_string(kMaxFrames) + " frames";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
