/*
 * Builds the atlas of built-in sprites and finds their places by name. The constructor fills
 * pages_ and sprites_ from the cache file, or draws and packs the sprites and writes that file.
 * Find needs just the places, while TakePages gives the pixels away and leaves pages_ empty. The
 * page count is therefore noted at construction, and a later TakePages builds a second atlas to
 * get pixels again.
 */
#include "platform/ui/draw/sprite_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/app/asset_cache.h"
#include "platform/ui/draw/sprite_shapes.h"

namespace engine::uidraw {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = 2;

// Rows of sprites left to right, a new row when one is full.
struct ShelfPacker {
    int x = kPadding, y = kPadding, rowHeight = 0;
    // On false the outputs are untouched, which Draw relies on for its zero position.
    bool Place(int w, int h, int& outX, int& outY) {
        // At x = 900 a 128-pixel sprite would need 900 + 128 + 2 = 1030, so it starts a new row
        // below the tallest sprite of this one.
        if (x + w + kPadding > kPageSize) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        if (y + h + kPadding > kPageSize) return false;
        outX = x;
        outY = y;
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

AtlasPage NewPage(int w, int h) {
    AtlasPage p;
    p.width = w;
    p.height = h;
    // Zero is transparent, so the padding between sprites carries no colour.
    p.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return p;
}

// Both sides are tightly packed RGBA in the same row order, so rows copy straight over. The sprite
// must fit at x, y; nothing is clipped here.
void Blit(AtlasPage& page, const detail::DrawnSprite& s, int x, int y) {
    for (int row = 0; row < s.height; ++row)
        std::memcpy(&page.rgba[(static_cast<size_t>(y + row) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) * 4],
                    &s.rgba[static_cast<size_t>(row) * static_cast<size_t>(s.width) * 4], static_cast<size_t>(s.width) * 4);
}
}  // namespace

const SpriteAtlas& SpriteAtlas::Shared() {
    static const SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas() {
    const std::string file = "sprite_atlas.bin";
    // The key holds what shapes the stored bytes. SpriteInfo is written raw, hence its size; a
    // changed drawing needs a new kSpriteDrawingsVersion, or old pages would still match.
    uint64_t key = CacheKey()
                       .Add("sprite atlas")
                       .Add(detail::kSpriteDrawingsVersion)
                       .Add(kPageSize)
                       .Add(kPadding)
                       .Add(static_cast<int64_t>(sizeof(SpriteInfo)))
                       .Value();
    if (!ReadCache(file, key)) {
        Draw();
        AssetCache::Write(file, key, Encode());
    }
    pageCount_ = static_cast<int>(pages_.size());
    aliases_ = {{"star_on", "star"},       {"star_lit", "star"},     {"star_unlit", "star_off"},
                {"star_empty", "star_off"}, {"crosshair", "reticle"}};
}

// ReadCache reads the fields back in exactly this order, so the two must change together.
std::vector<uint8_t> SpriteAtlas::Encode() const {
    CacheWriter out;
    out.Put(static_cast<uint64_t>(pages_.size()));
    for (const AtlasPage& p : pages_) out.Put(p.width).Put(p.height).PutArray(p.rgba);
    out.Put(static_cast<uint64_t>(sprites_.size()));
    for (const auto& [name, info] : sprites_) out.PutString(name).Put(info);
    return std::move(out.Bytes());
}

bool SpriteAtlas::ReadCache(const std::string& file, uint64_t key) {
    auto bytes = AssetCache::Read(file, key);
    if (!bytes) return false;
    CacheReader in(*bytes);
    uint64_t pages = 0, sprites = 0;
    in.Get(pages);
    for (uint64_t i = 0; i < pages; ++i) {
        AtlasPage& p = pages_.emplace_back();
        // The pixel count must agree with the stored size, since later use indexes the array by
        // width and height.
        if (!in.Get(p.width) || !in.Get(p.height) || !in.GetArray(p.rgba) ||
            p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4)
            return Forget();
    }
    in.Get(sprites);
    for (uint64_t i = 0; i < sprites; ++i) {
        std::string name;
        SpriteInfo info;
        if (!in.GetString(name) || !in.Get(info)) break;
        sprites_[name] = info;
    }
    // A file without pages counts as a miss, because Draw makes at least the shared page and
    // TakePages needs one.
    return in.Done() && !pages_.empty() ? true : Forget();
}

// Drops what a failed read left behind, so that Draw starts empty and its first page is number 0.
bool SpriteAtlas::Forget() {
    pages_.clear();
    sprites_.clear();
    return false;
}

std::vector<AtlasPage> SpriteAtlas::TakePages() const {
    // The temporary atlas has pages as soon as it is constructed, so this goes one level deep.
    if (pages_.empty()) return SpriteAtlas().TakePages();
    std::vector<AtlasPage> out;
    out.swap(pages_);
    return out;
}

void SpriteAtlas::Draw() {
    pages_.push_back(NewPage(kPageSize, kPageSize));
    ShelfPacker shelf;
    for (const detail::DrawnSprite& s : detail::DrawBuiltInSprites()) {
        int page = 0, x = 0, y = 0;
        // A sprite with its own page skips the packer and uses no shelf room. It, or one that no
        // longer fits, gets a page of exactly its size, at 0, 0.
        if (s.ownPage || !shelf.Place(s.width, s.height, x, y)) {
            pages_.push_back(NewPage(s.width, s.height));
            page = static_cast<int>(pages_.size() - 1);
        }
        AtlasPage& target = pages_[static_cast<size_t>(page)];
        Blit(target, s, x, y);
        // Half a texel in from each edge, so filtering never reaches a neighbour.
        float pw = static_cast<float>(target.width), ph = static_cast<float>(target.height);
        SpriteInfo info;
        info.page = page;
        // A 128-pixel sprite at x = 2 on the shared page spans u from 2.5/1024 to 129.5/1024.
        info.u0 = (static_cast<float>(x) + 0.5f) / pw;
        info.v0 = (static_cast<float>(y) + 0.5f) / ph;
        info.u1 = (static_cast<float>(x + s.width) - 0.5f) / pw;
        info.v1 = (static_cast<float>(y + s.height) - 0.5f) / ph;
        info.width = static_cast<float>(s.width);
        info.height = static_cast<float>(s.height);
        info.borderLeft = s.border[0];
        info.borderBottom = s.border[1];
        info.borderRight = s.border[2];
        info.borderTop = s.border[3];
        info.fillsOutside = s.fillsOutside;
        info.outsideColor = s.outsideColor;
        sprites_[s.name] = info;
    }
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    std::string key(name);
    // One step only: an alias must name a sprite, not another alias.
    if (auto a = aliases_.find(key); a != aliases_.end()) key = a->second;
    auto it = sprites_.find(key);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Aliases are left out; sorting gives a stable order that the hash map does not.
std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : sprites_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::uidraw
