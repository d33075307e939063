// The sprite atlas and the surface textures read back from the cache are what drawing makes,
// and a spoilt cached file is drawn again with one line naming it.

#include <fstream>

#include "cache_fixture.h"
#include "platform/render/gl/procedural_textures.h"
#include "platform/ui/draw/sprite_atlas.h"

namespace {

using engine::TextureKind;
using engine::gl::DrawSurfaceTexture;
using engine::gl::MakeSurfaceTexture;
using engine::uidraw::AtlasPage;
using engine::uidraw::SpriteAtlas;

using GeneratedAssets = CacheFolderTest;

void ExpectSameAtlas(const SpriteAtlas& a, const SpriteAtlas& b) {
    // Stops the helper when the names differ, because the loop dereferences what Find returns for
    // a name in both atlases.
    ASSERT_EQ(a.Names(), b.Names());
    for (const std::string& n : a.Names()) {
        const auto &x = *a.Find(n), &y = *b.Find(n);
        EXPECT_EQ(x.page, y.page) << n;
        EXPECT_EQ(x.u0, y.u0) << n;
        EXPECT_EQ(x.v1, y.v1) << n;
        EXPECT_EQ(x.width, y.width) << n;
        EXPECT_EQ(x.borderTop, y.borderTop) << n;
        EXPECT_EQ(x.fillsOutside, y.fillsOutside) << n;
    }
    // Compares what Find returns and not the contents, so both names must lead to the same entry.
    EXPECT_EQ(a.Find("crosshair"), a.Find("reticle"));
}

TEST_F(GeneratedAssets, TheAtlasReadFromTheCacheIsTheAtlasDrawnAndKeepsNoPixels) {
    // The first atlas is drawn and leaves the cache file behind; the second, built from the same
    // folder, reads it.
    SpriteAtlas drawn;
    ASSERT_TRUE(std::filesystem::exists(CachePath("sprite_atlas.bin")));
    SpriteAtlas cached;
    ExpectSameAtlas(drawn, cached);
    std::vector<AtlasPage> a = drawn.TakePages(), b = cached.TakePages();
    ASSERT_EQ(a.size(), static_cast<size_t>(drawn.PageCount()));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].rgba == b[i].rgba) << "page " << i;
    // Taken again (a second renderer), the pages come back whole from the cache.
    std::vector<AtlasPage> again = drawn.TakePages();
    ASSERT_EQ(again.size(), a.size());
    EXPECT_TRUE(again[0].rgba == a[0].rgba);
    EXPECT_TRUE(lines.empty());

    // Cuts the file short to stand for a damaged one; the next atlas must notice, log one line and
    // write a full file again.
    std::filesystem::resize_file(CachePath("sprite_atlas.bin"), 1000);
    SpriteAtlas redrawn;
    EXPECT_EQ(LinesNaming("sprite_atlas.bin").size(), 1u);
    EXPECT_EQ(lines.size(), 1u);
    ExpectSameAtlas(drawn, redrawn);
    EXPECT_TRUE(redrawn.TakePages()[0].rgba == a[0].rgba);
    EXPECT_GT(std::filesystem::file_size(CachePath("sprite_atlas.bin")), 1000u) << "cached again";
}

TEST_F(GeneratedAssets, SurfaceTexturesFromTheCacheAreTheDrawnOnesAndSpoiltOnesAreRedrawn) {
    for (TextureKind kind : {TextureKind::Wood, TextureKind::Glass, TextureKind::Sand}) {
        // DrawSurfaceTexture is the reference that draws directly. The first MakeSurfaceTexture
        // below fills the cache and the second must return the same bytes from it.
        std::vector<uint8_t> drawn = DrawSurfaceTexture(kind, 32).rgba;
        EXPECT_EQ(MakeSurfaceTexture(kind, 32).rgba, drawn) << "drawn and cached";
        EXPECT_EQ(MakeSurfaceTexture(kind, 32).rgba, drawn) << "read from the cache";
    }
    EXPECT_TRUE(lines.empty());
    // The file name holds the enumerator's number and the size, so reordering TextureKind could
    // change the name expected here.
    std::string file = "surface_" + std::to_string(static_cast<int>(TextureKind::Wood)) + "_32.bin";
    ASSERT_TRUE(std::filesystem::exists(CachePath(file)));
    {
        // Opening with in and out keeps the contents, so a single byte is overwritten and the
        // length stays the same. The block closes the stream, which flushes that byte before the
        // texture is asked for again.
        std::fstream f(CachePath(file), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x5a');
    }
    EXPECT_EQ(MakeSurfaceTexture(TextureKind::Wood, 32).rgba, DrawSurfaceTexture(TextureKind::Wood, 32).rgba);
    EXPECT_EQ(LinesNaming(file).size(), 1u);
    EXPECT_EQ(lines.size(), 1u);
    // Another size is another image under a key of its own.
    EXPECT_EQ(MakeSurfaceTexture(TextureKind::Wood, 16).width, 16);
}

}  // namespace
