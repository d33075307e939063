/*
 * Turns script text into a list of commands, or into one error naming the file and line.
 * LoadScript reads the file and hands its text to ParseScript, which cuts each line down to its
 * content and passes it to ParseLine. ParseLine takes the verb, then reads the arguments left to
 * right through a LineParser. Its methods share the unread rest of the line and the error text,
 * and return false on failure, so checks chain with && and stop at the first one that fails.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/run_limits.h"
#include "platform/core/core.h"

namespace app {
namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A '#' at the start of a word begins a comment; inside a word it is text.
std::string_view StripComment(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

// Splits off the first word; the rest stays as written.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    // With no blank left, end is npos: substr above took the whole text and nothing remains. An
    // empty s gives an empty word, which callers treat as a missing argument.
    s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
    return word;
}

bool ToNumber(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used, so "5s" is refused. from_chars also accepts "inf" and "nan";
    // NaN compares false with both bounds in Number and would pass them, hence the isfinite test.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A value too large for int comes back as an error code, not wrapped: 3000000000 is refused.
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads arguments off the front of one line. It holds a view of the line and a reference to the
// caller's error string, so both must outlive it.
class LineParser {
public:
    LineParser(std::string_view rest, std::string& error) : rest_(rest), error_(error) {}

    // Both bounds are inclusive. The value is written to out before the range check, so out means
    // something only when this returns true.
    bool Number(const char* what, double& out, double min, double max) {
        std::string_view w = NextWord(rest_);
        if (!ToNumber(w, out) || out < min || out > max)
            return Fail(std::string(what) + " must be a number from " + Fmt(min) + " to " + Fmt(max) + ", not '" +
                        std::string(w) + "'");
        return true;
    }
    // Reads X, then Y, then the finger with its end-of-line check, so callers need no End of their
    // own.
    bool Point(ScriptCommand& c) {
        double x, y;
        if (!Number("X", x, -kMaxPixels, kMaxPixels) || !Number("Y", y, -kMaxPixels, kMaxPixels)) return false;
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
        return OptionalFinger(c);
    }
    // With no word left, finger keeps its default 0 and the line is known to be finished;
    // otherwise End refuses whatever follows the number.
    bool OptionalFinger(ScriptCommand& c) {
        std::string_view w = NextWord(rest_);
        if (w.empty()) return true;
        if (!ToInt(w, c.finger) || c.finger < 0) return Fail("FINGER must be a whole number, not '" + std::string(w) + "'");
        return End();
    }
    // Takes everything that is left, inner blanks included, so it has to be the last argument read
    // and needs no End after it.
    bool Rest(const char* what, std::string& out) {
        out = std::string(Trim(rest_));
        rest_ = {};
        if (out.empty()) return Fail(std::string("needs ") + what);
        return true;
    }
    bool Word(const char* what, std::string& out) {
        out = std::string(NextWord(rest_));
        if (out.empty()) return Fail(std::string("needs ") + what);
        return true;
    }
    bool End() {
        if (!Trim(rest_).empty()) return Fail("unexpected '" + std::string(Trim(rest_)) + "'");
        return true;
    }
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }
    // Lets ParseLine take the verb and subcommand from the same view, so that later reads carry on
    // after them.
    std::string_view& RestRef() { return rest_; }

private:
    static constexpr double kMaxPixels = 1e9;
    // Fixed format without a precision writes the shortest exact digits: 86400 appears as "86400",
    // with no exponent or trailing zeros. The buffer is ample for the bounds passed here, the
    // longest being "-1000000000".
    static std::string Fmt(double v) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        return std::string(buf, res.ptr);
    }
    std::string_view rest_;
    std::string& error_;
};

// Expects a trimmed line that is not empty, as ParseScript passes it. Only the fields the command
// uses are filled; the others keep their defaults.
bool ParseLine(std::string_view line, ScriptCommand& c, std::string& error) {
    using K = ScriptCommand::Kind;
    LineParser p(line, error);
    std::string_view verb = NextWord(p.RestRef());
    if (verb == "wait") {
        c.kind = K::Wait;
        return p.Number("SECONDS", c.number, 0, kMaxSeconds) && p.End();
    }
    if (verb == "frames") {
        c.kind = K::Frames;
        if (!p.Number("N", c.number, 0, static_cast<double>(kMaxFrames)) || !p.End()) return false;
        // The count is read as a double, so "2.5" passes the range check and is refused here,
        // while "3.0" and "1e3" are accepted.
        if (c.number != std::floor(c.number)) return p.Fail("N must be a whole number");
        return true;
    }
    if (verb == "touch") {
        std::string_view what = NextWord(p.RestRef());
        if (what == "down") {
            c.kind = K::TouchDown;
            return p.Point(c);
        }
        if (what == "move") {
            c.kind = K::TouchMove;
            return p.Point(c);
        }
        if (what == "up") {
            c.kind = K::TouchUp;
            // Lifting takes no position, so "touch up 2" means finger 2, and x and y stay 0.
            return p.OptionalFinger(c);
        }
        return p.Fail("touch needs down, move or up, not '" + std::string(what) + "'");
    }
    if (verb == "key") {
        c.kind = K::Key;
        return p.Word("a key NAME", c.text) && p.End();
    }
    if (verb == "click") {
        c.kind = K::Click;
        return p.Rest("an OBJECT_PATH", c.text);
    }
    if (verb == "pref") {
        std::string_view what = NextWord(p.RestRef());
        if (what == "set") {
            c.kind = K::PrefSet;
            // "pref set name a b" stores the key "name" and the value "a b". A missing value is an
            // error, so a script cannot set an empty one.
            return p.Word("a KEY", c.text) && p.Rest("a VALUE", c.value);
        }
        if (what == "get") {
            c.kind = K::PrefGet;
            return p.Word("a KEY", c.text) && p.End();
        }
        return p.Fail("pref needs set or get, not '" + std::string(what) + "'");
    }
    if (verb == "scene") {
        if (NextWord(p.RestRef()) != "load") return p.Fail("scene needs load");
        c.kind = K::SceneLoad;
        return p.Rest("a scene NAME", c.text);
    }
    if (verb == "dump") {
        c.kind = K::Dump;
        // The path is optional here, so an empty text is accepted where Rest would refuse it.
        c.text = std::string(Trim(p.RestRef()));
        return true;
    }
    if (verb == "shoot") {
        c.kind = K::Shoot;
        return p.Rest("an OBJECT_PATH", c.text);
    }
    if (verb == "screenshot") {
        c.kind = K::Screenshot;
        return p.Rest("a FILE", c.text);
    }
    return p.Fail("unknown command '" + std::string(verb) + "'");
}
}  // namespace

// The first bad line discards the commands already parsed. Text with only blanks and comments
// gives an empty script, not an error.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNo;
        // This is a view into raw, good until the next getline; the command keeps its own copies
        // of the texts it needs.
        std::string_view line = Trim(StripComment(raw));
        if (line.empty()) continue;
        ScriptCommand c{};
        c.line = lineNo;
        std::string why;
        if (!ParseLine(line, c, why)) {
            error = "script " + fileName + ":" + std::to_string(lineNo) + ": " + why + " (in '" + std::string(line) + "')";
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code form does not throw: for a missing path it returns false, and the read below
    // supplies the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = "script " + path + ": is a folder, not a file";
        return std::nullopt;
    }
    std::string text, why;
    if (!engine::ReadWholeFile(path, engine::kMaxScriptFileBytes, text, why)) {
        error = "script " + path + ": cannot be read: " + why;
        return std::nullopt;
    }
    return ParseScript(text, path, error);
}

}  // namespace app
