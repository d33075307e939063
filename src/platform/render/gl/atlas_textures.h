#pragma once
// The sprite atlas pages and the glyph atlas as textures, shared by the world-space effects and
// the interface (internal to render/gl).

#include <cstddef>
#include <vector>

#include "platform/render/gl/gl_util.h"
#include "platform/ui/draw/font_cache.h"
#include "platform/ui/draw/sprite_atlas.h"

namespace engine::gl {

class AtlasTextures {
public:
    AtlasTextures() = default;
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;
    ~AtlasTextures();

    void Init();
    const uidraw::SpriteAtlas& Sprites() const { return sprites_; }
    uidraw::FontCache& Fonts() { return fonts_; }
    const std::vector<Texture>& SpritePages() const { return spritePages_; }
    GLuint Glyphs() const { return glyphs_.id; }
    // Uploads the glyph rows rasterized since the last call, before anything draws them.
    void SyncGlyphs();

private:
    const uidraw::SpriteAtlas& sprites_ = uidraw::SpriteAtlas::Shared();
    uidraw::FontCache fonts_;
    std::vector<Texture> spritePages_;
    Texture glyphs_;
};

}  // namespace engine::gl
