#pragma once
// The built-in sprites, drawn from simple shapes into atlas pages when first needed: stars lit
// and unlit, lock, arrows, coin, gun silhouettes, reticle, scope overlay, vignette, rounded
// panels, buttons and bars, badges, icons. Pages hold premultiplied RGBA, bottom row first.
// Drawing them takes a while, so pages and places are kept in the data folder's cache and read
// from there by later runs.
//
// Names (aliases in brackets): white, circle, ring, glow, shadow, star [star_on, star_lit],
// star_off [star_unlit, star_empty], lock, arrow_left, arrow_right, arrow_up, arrow_down, coin,
// gun_sniper, gun_rifle, gun_pistol, bullet, reticle [crosshair], scope, vignette, panel,
// button, bar, badge, check, close, play, pause, aim_pointer, target. An unknown name reads as
// nothing; painters then draw a plain rectangle.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace engine::uidraw {

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct SpriteInfo {
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // bottom-left and top-right texture coordinates
    float width = 1, height = 1;            // pixels
    // Nine-slice borders in pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Never stretched (as if preserveAspect were on), with outsideColor where the sprite leaves
    // its rect uncovered: the scope keeps its circle and blacks out the sides.
    bool fillsOutside = false;
    Color outsideColor = Color::Clear();
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

class SpriteAtlas {
public:
    // Made once per process.
    static const SpriteAtlas& Shared();
    // Read from the cache, or drawn and cached.
    SpriteAtlas();

    // Null for a name that is neither a sprite nor an alias.
    const SpriteInfo* Find(std::string_view name) const;
    // A patch of opaque white, for untextured rectangles.
    const SpriteInfo& White() const { return *Find("white"); }
    int PageCount() const { return pageCount_; }
    // The pages' pixels, handed over for an upload: painters read only the places above, so
    // the atlas keeps no pixels once the first caller has taken them; a later call reads them
    // from the cache again (or draws them).
    std::vector<AtlasPage> TakePages() const;
    std::vector<std::string> Names() const;

private:
    bool ReadCache(const std::string& file, uint64_t key);
    bool Forget();
    void Draw();
    std::vector<uint8_t> Encode() const;

    int pageCount_ = 0;
    mutable std::vector<AtlasPage> pages_;
    std::unordered_map<std::string, SpriteInfo> sprites_;
    std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace engine::uidraw
