#pragma once
// Lays text out in a rectangle: rich-text tags (<b>, <i>, <color=...>, <size=N>), line breaks,
// word wrap, the nine alignments, truncation and best fit. Sizes and positions are in the
// rect's own units; pixelsPerUnit says how large a unit is on screen, so glyphs are
// rasterized at the size they are shown.

#include <string_view>
#include <vector>

#include "platform/ui/draw/font_cache.h"

namespace engine::uidraw {

struct TextSettings {
    std::string_view text;
    std::string_view font;  // empty: DejaVu Sans
    float fontSize = 14;
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color color = Color::White();
    UiRect rect;
    float pixelsPerUnit = 1;
    // Where lines sit in the block: 0 left, 0.5 centred, 1 right; negative follows the
    // alignment's column (world texts align lines apart from anchoring the block).
    float lineAlign = -1;
};

// One glyph to draw: its pen position on the baseline, in rect units.
struct PlacedGlyph {
    uint32_t codepoint = 0;
    FaceId face = 0;
    int pixelSize = 0;
    Vector2 pen;
    Color color;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // blanks left out
    float fontSize = 0;               // after best fit
    int lineCount = 0;                // lines shown
    float width = 0;                  // widest line shown
    float height = 0;                 // from the first line's top to the last line's bottom
};

TextLayout LayoutText(FontCache& fonts, const TextSettings& settings);

// How the text sits in its rect at the size it is laid out (after best fit).
TextFit FitText(FontCache& fonts, const TextSettings& settings);

// The layout settings of an interface text drawn as `item`.
TextSettings SettingsFor(const Text& text, const UiDrawItem& item);

// The code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::uidraw
