/*
 * Checks the built-in sprites of the shared atlas by name, by their layout data and by the pixels
 * really drawn. Find gives a sprite's page and texture coordinates, and Measure averages the
 * pixels they enclose. The pixels can be taken from the atlas just once, so the tests all reach
 * them through PagesOf, which keeps them for the whole run.
 */
#include <gtest/gtest.h>

#include "platform/ui/draw/sprite_atlas.h"

namespace {

using engine::uidraw::AtlasPage;
using engine::uidraw::SpriteAtlas;
using engine::uidraw::SpriteInfo;

struct Coverage {
    float alpha = 0;  // mean alpha over the sprite
    float r = 0, g = 0, b = 0;  // mean premultiplied colour
};

// The pixels of the shared atlas, taken from it once (it keeps none after that).
const std::vector<AtlasPage>& PagesOf(const SpriteAtlas& atlas) {
    // The first call fixes the result and later calls ignore their argument, so this works for one
    // atlas per process. Taking the pages anywhere else first would leave nothing here to measure.
    static const std::vector<AtlasPage> pages = atlas.TakePages();
    return pages;
}

Coverage Measure(const SpriteAtlas& atlas, const SpriteInfo& s) {
    const AtlasPage& page = PagesOf(atlas)[static_cast<size_t>(s.page)];
    int x0 = static_cast<int>(s.u0 * static_cast<float>(page.width)), x1 = static_cast<int>(s.u1 * static_cast<float>(page.width));
    int y0 = static_cast<int>(s.v0 * static_cast<float>(page.height)), y1 = static_cast<int>(s.v1 * static_cast<float>(page.height));
    Coverage c;
    float n = 0;
    // Both ends are inclusive, so the loop may take in one more column and row at the far edge.
    // The page size checks keep that inside the pixel array.
    for (int y = y0; y <= y1 && y < page.height; ++y)
        for (int x = x0; x <= x1 && x < page.width; ++x) {
            const uint8_t* p = &page.rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) * 4];
            c.r += p[0], c.g += p[1], c.b += p[2], c.alpha += p[3];
            ++n;
            // Premultiplied colour can never exceed its alpha. Red stands in for the three
            // channels here.
            EXPECT_LE(p[0], p[3]) << "not premultiplied";
        }
    // Byte sums over n pixels become means in 0..1.
    c.r /= 255 * n, c.g /= 255 * n, c.b /= 255 * n, c.alpha /= 255 * n;
    return c;
}

TEST(SpriteAtlas, EveryBuiltInSpriteIsDrawn) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    const char* names[] = {"white",       "circle", "ring",       "glow",     "shadow",    "star",      "star_off",
                           "lock",        "arrow_left", "arrow_right", "arrow_up", "arrow_down", "coin", "gun_sniper",
                           "gun_rifle",   "gun_pistol", "bullet", "reticle",  "scope",     "vignette", "panel",
                           "button",      "button_chosen", "bar", "badge", "check",   "close",     "play",      "pause",
                           "aim_pointer", "target"};
    for (const char* n : names) {
        const SpriteInfo* s = atlas.Find(n);
        ASSERT_NE(s, nullptr) << n;
        Coverage c = Measure(atlas, *s);
        EXPECT_GT(c.alpha, 0.03f) << n << " is empty";
    }
    // The counts must match, so a new built-in sprite needs its name in the list above. Aliases
    // such as star_lit are not counted.
    EXPECT_EQ(atlas.Names().size(), std::size(names));
    EXPECT_EQ(atlas.Find("no such sprite"), nullptr);
}

TEST(SpriteAtlas, AliasesAndLooks) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    // The pointers are compared, so an alias has to lead to the very same entry, not to an equal
    // copy.
    EXPECT_EQ(atlas.Find("star_lit"), atlas.Find("star"));
    EXPECT_EQ(atlas.Find("star_unlit"), atlas.Find("star_off"));
    EXPECT_EQ(atlas.Find("crosshair"), atlas.Find("reticle"));
    // A lit star is gold, an unlit one grey.
    Coverage lit = Measure(atlas, *atlas.Find("star")), unlit = Measure(atlas, *atlas.Find("star_off"));
    EXPECT_GT(lit.r, lit.b * 2);
    EXPECT_LT(std::abs(unlit.r - unlit.b), 0.08f);
    // The white patch is opaque white everywhere it is sampled.
    Coverage white = Measure(atlas, atlas.White());
    EXPECT_GT(white.alpha, 0.99f);
    EXPECT_GT(white.r, 0.99f);
}

TEST(SpriteAtlas, PanelsSliceAndTheScopeFillsAroundItself) {
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    for (const char* n : {"panel", "button", "button_chosen", "bar", "shadow"}) {
        const SpriteInfo* s = atlas.Find(n);
        ASSERT_TRUE(s->HasBorder()) << n;
        // Opposite borders must leave some room between them, or slicing would have no middle to
        // stretch.
        EXPECT_LT(s->borderLeft + s->borderRight, s->width) << n;
        EXPECT_LT(s->borderBottom + s->borderTop, s->height) << n;
    }
    const SpriteInfo* scope = atlas.Find("scope");
    EXPECT_TRUE(scope->fillsOutside);
    EXPECT_EQ(scope->outsideColor.a, 1.0f);
    // The scope's corners are black and opaque, its centre clear but for the reticle.
    const AtlasPage& page = PagesOf(atlas)[static_cast<size_t>(scope->page)];
    // Takes a position as fractions of the sprite, turns it into a page pixel and reads the fourth
    // byte, the alpha.
    auto alphaAt = [&](float fx, float fy) {
        int x = static_cast<int>((scope->u0 + (scope->u1 - scope->u0) * fx) * static_cast<float>(page.width));
        int y = static_cast<int>((scope->v0 + (scope->v1 - scope->v0) * fy) * static_cast<float>(page.height));
        return page.rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0.02f, 0.02f), 255);
    // This point is inside the circle but off both hairs. The next one is on the vertical centre
    // line, away from the middle.
    EXPECT_EQ(alphaAt(0.6f, 0.6f), 0);
    EXPECT_GT(alphaAt(0.5f, 0.8f), 200);  // the vertical hair
}

}  // namespace
