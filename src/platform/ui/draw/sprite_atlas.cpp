#include "platform/ui/draw/sprite_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/draw/sprite_shapes.h"

namespace engine::uidraw {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = 2;

// Rows of sprites left to right, a new row when one is full.
struct ShelfPacker {
    int x = kPadding, y = kPadding, rowHeight = 0;
    bool Place(int w, int h, int& outX, int& outY) {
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
    p.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return p;
}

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
    pages_.push_back(NewPage(kPageSize, kPageSize));
    ShelfPacker shelf;
    for (const detail::DrawnSprite& s : detail::DrawBuiltInSprites()) {
        int page = 0, x = 0, y = 0;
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
    aliases_ = {{"star_on", "star"},       {"star_lit", "star"},     {"star_unlit", "star_off"},
                {"star_empty", "star_off"}, {"crosshair", "reticle"}};
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    std::string key(name);
    if (auto a = aliases_.find(key); a != aliases_.end()) key = a->second;
    auto it = sprites_.find(key);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : sprites_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine::uidraw
