/*
 * Lays out text with LayoutText and checks where glyphs land, where lines break, which font size
 * is chosen and how tags change the style. A test fills a TextSettings through Settings, adjusts
 * it and reads the glyph pens, sizes and colours from the returned TextLayout. The fixture owns
 * the font cache that layout and rasterizing share, and skips its tests when no font is loaded.
 * UTF-8 decoding is tested outside the fixture, so it runs without a font.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/draw/text_layout.h"

namespace {

using namespace engine;
using namespace engine::uidraw;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests below can use the fonts
        // without checking again.
        if (!fonts.Loaded()) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
    }
    TextSettings Settings(std::string_view text, UiRect rect, float size = 20) {
        TextSettings s;
        s.text = text;
        s.rect = rect;
        s.fontSize = size;
        return s;
    }
    // Measures pen positions, not the inked edge, so it can differ slightly from what is seen.
    // Without glyphs it returns 1e9.
    static float MinX(const TextLayout& l) {
        float x = 1e9f;
        for (const auto& g : l.glyphs) x = std::min(x, g.pen.x);
        return x;
    }
    // Counts distinct baselines by exact comparison. A line without glyphs leaves no trace here,
    // so the result matches lineCount only for text with no empty lines.
    static int Lines(const TextLayout& l) {
        std::vector<float> ys;
        for (const auto& g : l.glyphs)
            if (std::find(ys.begin(), ys.end(), g.pen.y) == ys.end()) ys.push_back(g.pen.y);
        return static_cast<int>(ys.size());
    }
    FontCache fonts;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheLineAndTheBlock) {
    UiRect r{100, 50, 400, 200};
    struct Case {
        TextAnchor anchor;
        float column;  // 0 left, 0.5 centre, 1 right
        float row;     // 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},       {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1},      {TextAnchor::UpperCenter, 0.5f, 0},
                          {TextAnchor::MiddleLeft, 0, 0.5f},   {TextAnchor::LowerCenter, 0.5f, 1}};
    for (const Case& c : cases) {
        TextSettings s = Settings("Score", r, 20);
        s.alignment = c.anchor;
        TextLayout l = LayoutText(fonts, s);
        ASSERT_EQ(l.glyphs.size(), 5u);
        EXPECT_EQ(l.lineCount, 1);
        float left = MinX(l);
        EXPECT_NEAR(left, r.x + (r.width - l.width) * c.column, 1.0f) << static_cast<int>(c.anchor);
        // The block is the line's ascent plus descent tall; its top sits where the row says.
        float top = l.glyphs[0].pen.y + fonts.Ascent(0, 20);
        // y grows upward, so the top row starts at YMax, 250. With row 1 and a block 24 high the
        // top is 250 - 176 = 74, which puts the bottom on the rect's lower edge at 50.
        EXPECT_NEAR(top, r.YMax() - (r.height - l.height) * c.row, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_GT(l.width, 40);
        EXPECT_LT(l.width, 70);
    }
}

TEST_F(TextLayoutTest, LinesAlignInsideTheAnchoredBlock) {
    // A world text anchored at its centre with lines flush left: the block is centred on the
    // point, and the short line starts where the long one does.
    TextSettings s = Settings("a long first line\nshort", {0, 0, 0, 0}, 20);
    s.alignment = TextAnchor::MiddleCenter;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineAlign = 0;
    TextLayout l = LayoutText(fonts, s);
    ASSERT_EQ(l.lineCount, 2);
    // "short" has five letters, so the fifth glyph from the end begins the last line.
    float firstX = l.glyphs.front().pen.x, lastLineX = l.glyphs[l.glyphs.size() - 5].pen.x;
    EXPECT_NEAR(firstX, -l.width * 0.5f, 1.0f);
    EXPECT_NEAR(lastLineX, firstX, 1.5f);
    s.lineAlign = 1;
    TextLayout right = LayoutText(fonts, s);
    EXPECT_GT(right.glyphs[right.glyphs.size() - 5].pen.x, firstX + 40);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndTruncatesToTheRect) {
    const char* text = "the quick brown fox jumps over the lazy dog";
    TextSettings s = Settings(text, {0, 0, 120, 1000}, 20);
    TextLayout wrapped = LayoutText(fonts, s);
    EXPECT_GE(wrapped.lineCount, 3);
    // The reported line count must agree with the baselines actually used.
    EXPECT_EQ(Lines(wrapped), wrapped.lineCount);
    EXPECT_LE(wrapped.width, 120.5f);
    for (const auto& g : wrapped.glyphs) EXPECT_LT(g.pen.x, 120);

    // The rect stays 120 wide. Only the overflow mode changes, and the text has no line breaks of
    // its own.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout oneLine = LayoutText(fonts, s);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GT(oneLine.width, 300);

    // Truncate keeps the lines that fit (at least the first); Overflow keeps them all.
    s = Settings(text, {0, 0, 120, 50}, 20);
    TextLayout cut = LayoutText(fonts, s);
    EXPECT_EQ(cut.lineCount, 2);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(fonts, s).lineCount, wrapped.lineCount);
    // A height of 5 is less than one line, yet the first line must stay.
    s = Settings(text, {0, 0, 120, 5}, 20);
    EXPECT_EQ(LayoutText(fonts, s).lineCount, 1);

    // Two breaks in a row leave an empty line, and it counts: one, two, nothing, four.
    TextSettings breaks = Settings("one\ntwo\n\nfour", {0, 0, 500, 500}, 20);
    EXPECT_EQ(LayoutText(fonts, breaks).lineCount, 4);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    // The 14 must not limit the result: with best fit on, the size comes from the range 10 to 80.
    TextSettings s = Settings("BONUS", {0, 0, 200, 60}, 14);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 80;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout l = LayoutText(fonts, s);
    EXPECT_LE(l.width, 200.5f);
    EXPECT_LE(l.height, 60.5f);
    TextSettings bigger = s;
    bigger.bestFit = false;
    // One size larger, with best fit off, must break the same limits. This proves the choice only
    // if the search was not stopped by maxSize.
    bigger.fontSize = l.fontSize + 1;
    TextLayout over = LayoutText(fonts, bigger);
    EXPECT_TRUE(over.width > 200.5f || over.height > 60.5f) << "size " << l.fontSize << " was not the largest";
    // Nothing fits in a sliver: the smallest size is used.
    s.rect = {0, 0, 5, 5};
    EXPECT_EQ(LayoutText(fonts, s).fontSize, 10);
}

TEST_F(TextLayoutTest, RichTextTagsStyleAndVanish) {
    TextSettings s = Settings("a<color=#ff0000>b</color><b>c</b><size=40>d</size><unknown>", {0, 0, 900, 100}, 20);
    s.color = {1, 1, 1, 0.5f};
    TextLayout l = LayoutText(fonts, s);
    // "<unknown>" is not a tag: its letters are text.
    ASSERT_EQ(l.glyphs.size(), 4u + 9u);
    EXPECT_EQ(l.glyphs[0].color, (Color{1, 1, 1, 0.5f}));
    // The tag gives no alpha, so the text's own 0.5 still applies.
    EXPECT_EQ(l.glyphs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(l.glyphs[2].face, fonts.Face("", FontStyle::Bold));
    EXPECT_EQ(l.glyphs[3].pixelSize, 40);
    EXPECT_EQ(l.glyphs[0].pixelSize, 20);
    s.richText = false;
    EXPECT_GT(LayoutText(fonts, s).glyphs.size(), 30u);
}

TEST_F(TextLayoutTest, GlyphsAreRasterizedAtTheShownSize) {
    TextSettings s = Settings("Hi", {0, 0, 100, 40}, 16);
    s.pixelsPerUnit = 2.5f;
    TextLayout l = LayoutText(fonts, s);
    ASSERT_EQ(l.glyphs.size(), 2u);
    // 16 units at 2.5 pixels each make 40 pixels. A capital is roughly seven tenths of that, hence
    // the height range below.
    EXPECT_EQ(l.glyphs[0].pixelSize, 40);
    const GlyphBitmap* h = fonts.Glyph(l.glyphs[0].face, 'H', 40);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->height, 25);
    EXPECT_LT(h->height, 35);
    EXPECT_GE(fonts.DirtyTop(), 0);
    // The same glyph again is the same atlas entry.
    EXPECT_EQ(fonts.Glyph(l.glyphs[0].face, 'H', 40), h);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xD0\x96"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x416}));
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x8E\xAF"), (std::vector<uint32_t>{0x1F3AF}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

}  // namespace
