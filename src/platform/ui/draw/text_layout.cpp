/*
 * Turns a string with style tags into glyphs placed in a rectangle, and reports how badly a text
 * overflows it. LayoutText and FitText take the same path: UTF-8 is decoded, tags become a style
 * on each character, and the result is measured and broken into lines, repeatedly when best fit
 * searches for a size. Measuring works in whole pixels and leaves its results in one Measured
 * value, while what callers receive is divided back into rect units. Nothing is kept between calls
 * here except what the passed FontCache holds.
 */
#include "platform/ui/draw/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace engine::uidraw {

namespace {

struct StyledChar {
    uint32_t cp = 0;
    bool bold = false;
    bool italic = false;
    float size = 0;  // rect units
    Color color;
};

// Six digits are shifted up and given full alpha, so FF8000 becomes FF8000FF and reads as 1,
// 0.502, 0, 1. Parsing must consume the whole string, otherwise a stray character would silently
// shorten the number. On failure out is left untouched.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || p != hex.data() + hex.size()) return false;
    if (hex.size() == 6) value = value << 8 | 0xFF;
    out = {static_cast<float>(value >> 24 & 0xFF) / 255.0f, static_cast<float>(value >> 16 & 0xFF) / 255.0f,
           static_cast<float>(value >> 8 & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
    return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
    // Quotes go only as a matching pair, and the length check keeps a lone quote from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') return ParseHexColor(v.substr(1), out);
    struct Named {
        const char* name;
        Color color;
    };
    // Names match exactly, lower case only. Here green is half intensity and lime is the full one.
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},  {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const Named& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

// Reads the tags that change style; anything else between < and > stays text.
std::vector<StyledChar> Style(const std::vector<uint32_t>& cps, const TextSettings& s) {
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    bool baseBold = s.style == FontStyle::Bold || s.style == FontStyle::BoldAndItalic;
    bool baseItalic = s.style == FontStyle::Italic || s.style == FontStyle::BoldAndItalic;
    // Counters rather than flags, so in nested bold tags the inner close leaves the outer one in
    // force.
    int bold = 0, italic = 0;
    // The bottom entry of both stacks is the text's own style. Closing tags pop only above it, so
    // back() is valid throughout.
    std::vector<Color> colors{s.color};
    std::vector<float> sizes{s.fontSize};
    for (size_t i = 0; i < cps.size(); ++i) {
        if (s.richText && cps[i] == '<') {
            // The scan stops at another '<' or after 40 places, so a stray '<' in ordinary text
            // costs little and a real tag right after it is still found.
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<' && close - i < 40) ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < close; ++k) tag.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
                bool known = true;
                Color c;
                // A tag's colour has its alpha multiplied by the text's own, so fading the whole
                // text fades coloured spans too: 0.5 inside a text at 0.5 gives 0.25. A surplus /b
                // or /i is swallowed, while a surplus /color or /size falls through and is shown
                // as text.
                if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag == "i") ++italic;
                else if (tag == "/i") italic = std::max(0, italic - 1);
                else if (tag.rfind("color=", 0) == 0 && ParseColorValue(std::string_view(tag).substr(6), c))
                    colors.push_back({c.r, c.g, c.b, c.a * s.color.a});
                else if (tag == "/color" && colors.size() > 1) colors.pop_back();
                else if (tag.rfind("size=", 0) == 0) {
                    float v = 0;
                    std::string_view n = std::string_view(tag).substr(5);
                    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
                    if (ec == std::errc() && p == n.data() + n.size() && v > 0)
                        sizes.push_back(v);
                    else
                        known = false;
                } else if (tag == "/size" && sizes.size() > 1) sizes.pop_back();
                else known = false;
                if (known) {
                    // The loop's own increment then steps over the '>'. An unknown tag skips this,
                    // so its '<' is emitted and the characters after it are read normally.
                    i = close;
                    continue;
                }
            }
        }
        // Dropped so that a CR LF pair makes a single line break.
        if (cps[i] == '\r') continue;
        StyledChar c;
        c.cp = cps[i] == '\t' ? ' ' : cps[i];
        c.bold = baseBold || bold > 0;
        c.italic = baseItalic || italic > 0;
        c.size = sizes.back();
        c.color = colors.back();
        out.push_back(c);
    }
    return out;
}

// The character a line was broken at, a newline or a space, belongs to no line, so the next line
// begins at end + 1. The two are equal only when a word was cut, which BreaksAWord relies on.
struct Line {
    size_t begin = 0, end = 0;  // chars [begin, end)
    float width = 0;            // pixels, trailing blanks left out
    float ascent = 0, descent = 0, height = 0;
};

// The vectors up to kern run parallel to chars, one entry per character, and lines index into
// them. Sizes in chars are already scaled.
struct Measured {
    std::vector<StyledChar> chars;
    std::vector<FaceId> faces;
    std::vector<int> px;
    std::vector<float> advance;  // pixels
    std::vector<float> kern;     // pixels, with the previous char
    // The advance of char k on a line starting at `begin` (no kerning across a line break).
    float Step(size_t k, size_t begin) const { return advance[k] + (k > begin ? kern[k] : 0.0f); }
    std::vector<Line> lines;
    float blockHeight = 0;
};

// Rounds to a whole pixel size and never below 1: size 14 at 1.5 pixels per unit gives 21.
int PixelSize(float size, float ppu) { return std::max(1, static_cast<int>(std::lround(size * ppu))); }

// Lays the lines out at `scale` times the styled sizes.
Measured Measure(FontCache& fonts, const std::vector<StyledChar>& styled, const TextSettings& s, float scale) {
    Measured m;
    m.chars = styled;
    float ppu = std::max(1e-4f, s.pixelsPerUnit);
    size_t n = m.chars.size();
    m.faces.resize(n);
    m.px.resize(n);
    m.advance.resize(n);
    m.kern.resize(n);
    // This face supplies the line metrics for the whole text, whatever faces its characters use.
    FaceId regular = fonts.Face(s.font, FontStyle::Normal);
    for (size_t i = 0; i < n; ++i) {
        StyledChar& c = m.chars[i];
        c.size *= scale;
        FontStyle st = c.bold ? (c.italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                              : (c.italic ? FontStyle::Italic : FontStyle::Normal);
        // Bold and italic select a face only when no font is named; a named font uses its Normal
        // face throughout.
        m.faces[i] = s.font.empty() ? fonts.Face("", st) : regular;
        m.px[i] = PixelSize(c.size, ppu);
        float px = static_cast<float>(m.px[i]);
        float kern = 0;
        // Kerning applies only between neighbours of the same face and pixel size.
        if (i > 0 && m.faces[i - 1] == m.faces[i] && m.px[i - 1] == m.px[i])
            kern = fonts.Kerning(m.faces[i], m.chars[i - 1].cp, c.cp, px);
        m.advance[i] = c.cp == '\n' ? 0 : fonts.Advance(m.faces[i], c.cp, px);
        m.kern[i] = kern;
    }

    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Half a pixel of slack keeps rounding from wrapping a line that just fits.
    float maxWidth = s.rect.width * ppu + 0.5f;
    auto finish = [&](size_t begin, size_t end) {
        Line line;
        line.begin = begin;
        line.end = end;
        // Trailing blanks are left out of the width, so they neither shift centred or
        // right-aligned lines nor count as overflow.
        size_t last = end;
        while (last > begin && m.chars[last - 1].cp == ' ') --last;
        for (size_t k = begin; k < last; ++k) line.width += m.Step(k, begin);
        float basePx = static_cast<float>(PixelSize(s.fontSize * scale, ppu));
        // An empty line has no characters to take a height from, so it uses the base size.
        float tallest = begin < end ? 0 : basePx;
        for (size_t k = begin; k < end; ++k) tallest = std::max(tallest, static_cast<float>(m.px[k]));
        line.ascent = fonts.Ascent(regular, tallest);
        line.descent = -fonts.Descent(regular, tallest);
        // Line spacing scales only the distance between baselines; ascent and descent stay as the
        // font gives them.
        line.height = fonts.LineHeight(regular, tallest) * s.lineSpacing;
        m.lines.push_back(line);
    };
    size_t lineStart = 0;
    float x = 0;
    std::ptrdiff_t lastSpace = -1;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = m.chars[i].cp;
        if (cp == '\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastSpace = -1;
            continue;
        }
        // Spaces never trigger a wrap and may hang past the edge. Requiring i > lineStart leaves
        // at least one character on a line, even in a rect narrower than a glyph.
        if (wrap && cp != ' ' && i > lineStart && x + m.Step(i, lineStart) > maxWidth) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
                finish(lineStart, static_cast<size_t>(lastSpace));
                lineStart = static_cast<size_t>(lastSpace) + 1;
            } else {
                finish(lineStart, i);
                lineStart = i;
            }
            // The characters already passed since the new start are measured again, now without
            // kerning on the first. With advances of 10 and a limit of 40.5, "ab cd" overflows at
            // d: the line "ab" is closed, x restarts at 10 for c, and d brings it to 20.
            lastSpace = -1;
            x = 0;
            for (size_t k = lineStart; k < i; ++k) x += m.Step(k, lineStart);
        }
        if (cp == ' ') lastSpace = static_cast<std::ptrdiff_t>(i);
        x += m.Step(i, lineStart);
    }
    // Runs even with nothing left, so there is at least one line, and text ending in a newline
    // gets an empty last one.
    finish(lineStart, n);

    if (!m.lines.empty()) {
        // From the top of the first line to the bottom of the last: ascent 12, descent 4 and
        // height 20 over three lines give 12 + 20 + 20 + 4 = 56.
        m.blockHeight = m.lines.front().ascent + m.lines.back().descent;
        for (size_t k = 1; k < m.lines.size(); ++k) m.blockHeight += m.lines[k].height;
    }
    return m;
}

// A wrapped line that ends where the next begins was cut inside a word.
bool BreaksAWord(const Measured& m) {
    for (size_t k = 0; k + 1 < m.lines.size(); ++k)
        if (m.lines[k].end == m.lines[k + 1].begin) return true;
    return false;
}

// Best fit looks for a size at which the text neither spills nor cuts a word in two.
bool Fits(const Measured& m, const TextSettings& s) {
    float ppu = std::max(1e-4f, s.pixelsPerUnit);
    if (m.blockHeight > s.rect.height * ppu + 0.5f) return false;
    for (const Line& l : m.lines)
        if (l.width > s.rect.width * ppu + 0.5f) return false;
    return !BreaksAWord(m);
}

// The text measured at the size it is laid out at: its own, or with best fit the largest whole
// size in [min, max] that fits (the smallest when none does). Most texts fit at the largest, so
// that is tried first and they cost one measure a frame.
std::pair<float, Measured> MeasureAtChosenSize(FontCache& fonts, const std::vector<StyledChar>& styled,
                                               const TextSettings& s) {
    // Sizes are tried as a ratio to fontSize, so zero has to leave before the division.
    if (!s.bestFit || s.fontSize <= 0) return {s.fontSize, Measure(fonts, styled, s, 1.0f)};
    // A minimum above the maximum collapses the range to the maximum: 40 and 20 try only 20.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
    // Size tags scale along: trying 30 for a text of 20 turns a span of 10 into 15.
    auto at = [&](int size) { return Measure(fonts, styled, s, static_cast<float>(size) / s.fontSize); };
    Measured largest = at(hi);
    if (Fits(largest, s)) return {static_cast<float>(hi), std::move(largest)};
    --hi;
    // Bisection takes it that sizes below a fitting one fit too. Starting from lo gives the
    // smallest size when none fits.
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (Fits(at(mid), s)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return {static_cast<float>(best), at(best)};
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes; -1 marks a byte that cannot start
        // a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            // Moving on by one byte lets decoding pick up at the next valid lead byte. A cut-off
            // E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC that is 2, then 0x82, then
        // 0x20AC.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = cp << 6 | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout LayoutText(FontCache& fonts, const TextSettings& s) {
    TextLayout out;
    if (!fonts.Loaded() || s.text.empty()) return out;
    std::vector<StyledChar> styled = Style(DecodeUtf8(s.text), s);
    float ppu = std::max(1e-4f, s.pixelsPerUnit);

    auto [size, m] = MeasureAtChosenSize(fonts, styled, s);
    out.fontSize = size;

    // Lines that fit the rect's height; the first always shows.
    size_t shown = m.lines.size();
    // The y axis points up, so layout starts at YMax and baselines decrease.
    float top = s.rect.YMax() * ppu;
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float used = m.lines.empty() ? 0 : m.lines.front().ascent;
        for (size_t k = 0; k < m.lines.size(); ++k) {
            if (k > 0) used += m.lines[k].height;
            // Whole lines are dropped, never parts. With ascent 12, descent 4, height 20 and a
            // rect of 50 pixels, the second line needs 36 and stays, the third needs 56 and goes.
            if (k > 0 && used + m.lines[k].descent > s.rect.height * ppu + 0.5f) {
                shown = k;
                break;
            }
        }
    }
    float block = 0;
    if (shown > 0) {
        block = m.lines.front().ascent + m.lines[shown - 1].descent;
        for (size_t k = 1; k < shown; ++k) block += m.lines[k].height;
    }

    int anchor = static_cast<int>(s.alignment);
    int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float left = s.rect.x * ppu, width = s.rect.width * ppu, height = s.rect.height * ppu;
    // When the block is taller than the rect the leftover is negative: upper text spills below,
    // lower text above, and middle text equally both ways.
    float blockTop = row == 0 ? top : row == 1 ? top - (height - block) * 0.5f : top - (height - block);

    float blockWidth = 0;
    for (size_t k = 0; k < shown; ++k) blockWidth = std::max(blockWidth, m.lines[k].width);
    // The block is placed by the anchor's column, then each line inside the block by lineAlign; a
    // negative lineAlign follows the column. In a rect of 100 anchored right, lines of 60 and 40
    // both start at 40 with lineAlign 0, but at 40 and 60 when it is negative.
    float blockLeft = left + (width - blockWidth) * static_cast<float>(column) * 0.5f;
    float lineAlign = s.lineAlign >= 0 ? std::min(s.lineAlign, 1.0f) : static_cast<float>(column) * 0.5f;

    float baseline = blockTop;
    for (size_t k = 0; k < shown; ++k) {
        const Line& line = m.lines[k];
        baseline -= k == 0 ? line.ascent : line.height;
        float x = blockLeft + (blockWidth - line.width) * lineAlign;
        for (size_t i = line.begin; i < line.end; ++i) {
            const StyledChar& c = m.chars[i];
            // Must add up exactly as Measured::Step does, or glyphs drift from the width the line
            // was aligned with.
            if (i > line.begin) x += m.kern[i];
            if (c.cp != ' ' && c.cp != '\n') {
                PlacedGlyph g;
                g.codepoint = c.cp;
                g.face = m.faces[i];
                g.pixelSize = m.px[i];
                // The pen lies on the baseline in rect units, while pixelSize stays in pixels.
                g.pen = {x / ppu, baseline / ppu};
                g.color = c.color;
                out.glyphs.push_back(g);
            }
            x += m.advance[i];
        }
        out.width = std::max(out.width, line.width / ppu);
    }
    out.lineCount = static_cast<int>(shown);
    out.height = block / ppu;
    return out;
}

TextFit FitText(FontCache& fonts, const TextSettings& s) {
    TextFit fit;
    if (!fonts.Loaded() || s.text.empty()) return fit;
    std::vector<StyledChar> styled = Style(DecodeUtf8(s.text), s);
    const float ppu = std::max(1e-4f, s.pixelsPerUnit);
    // Every line counts here, including those LayoutText would drop when truncating.
    const Measured m = MeasureAtChosenSize(fonts, styled, s).second;
    // Half a pixel of slack, as the layout allows.
    const float slack = 0.5f / ppu;
    fit.overHeight = std::max(0.0f, m.blockHeight / ppu - s.rect.height - slack);
    for (const Line& line : m.lines) fit.overWidth = std::max(fit.overWidth, line.width / ppu - s.rect.width - slack);
    fit.brokenWord = BreaksAWord(m);
    for (size_t i = 0; i < m.chars.size(); ++i) {
        const uint32_t cp = m.chars[i].cp;
        // Counted per occurrence, so one absent character used three times adds three.
        if (cp != ' ' && cp != '\n' && !fonts.HasGlyph(m.faces[i], cp)) ++fit.missingGlyphs;
    }
    return fit;
}

TextSettings SettingsFor(const Text& text, const UiDrawItem& item) {
    const Matrix4x4& m = item.localToScreen;
    TextSettings s;
    s.text = text.text;
    s.font = text.font;
    s.fontSize = static_cast<float>(text.fontSize);
    s.style = text.fontStyle;
    s.lineSpacing = text.lineSpacing;
    s.richText = text.richText;
    s.alignment = text.alignment;
    s.horizontalOverflow = text.horizontalOverflow;
    s.verticalOverflow = text.verticalOverflow;
    s.bestFit = text.resizeTextForBestFit;
    s.minSize = text.resizeTextMinSize;
    s.maxSize = text.resizeTextMaxSize;
    s.color = item.color;
    s.rect = item.rect;
    // The length of the transformed x axis, so rotation does not change the text size: components
    // 1.2 and 1.6 give 2 pixels per unit.
    s.pixelsPerUnit = std::sqrt(m.At(0, 0) * m.At(0, 0) + m.At(1, 0) * m.At(1, 0));
    return s;
}

}  // namespace engine::uidraw
