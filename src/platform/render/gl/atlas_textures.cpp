// The sprite and glyph atlases uploaded as textures, and the glyph rows added during a frame.

#include "platform/render/gl/atlas_textures.h"

namespace engine::gl {

AtlasTextures::~AtlasTextures() {
    for (Texture& t : spritePages_) t.Release();
    glyphs_.Release();
}

void AtlasTextures::Init() {
    // The pages' pixels live only until they are uploaded.
    for (const uidraw::AtlasPage& page : sprites_.TakePages()) {
        Texture t;
        // Page 0 holds the small sprites, drawn at every size; each later page holds one
        // full-screen sprite (the scope), drawn near its own size and cheaper without mipmaps.
        bool sharedPage = spritePages_.empty();
        UploadTexture(t, page.width, page.height, GL_RGBA8, GL_RGBA, page.rgba.data(), sharedPage, false);
        spritePages_.push_back(t);
    }
    UploadTexture(glyphs_, uidraw::FontCache::kAtlasSize, uidraw::FontCache::kAtlasSize, GL_R8, GL_RED,
                  fonts_.AtlasPixels().data(), false, false);
    fonts_.ClearDirty();
}

void AtlasTextures::SyncGlyphs() {
    if (fonts_.DirtyTop() < 0) return;
    int top = fonts_.DirtyTop(), rows = fonts_.DirtyBottom() - top + 1;
    glBindTexture(GL_TEXTURE_2D, glyphs_.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, uidraw::FontCache::kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                    fonts_.AtlasPixels().data() + static_cast<size_t>(top) * uidraw::FontCache::kAtlasSize);
    fonts_.ClearDirty();
}

}  // namespace engine::gl
