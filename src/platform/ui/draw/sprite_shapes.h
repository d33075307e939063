#pragma once
// The drawings behind the built-in sprites, as premultiplied RGBA bitmaps (internal to the
// sprite atlas).

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine::uidraw::detail {

struct DrawnSprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // premultiplied, bottom row first
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
    bool ownPage = false;            // large sprites get a page of their own
    bool fillsOutside = false;
    Color outsideColor = Color::Clear();
};

std::vector<DrawnSprite> DrawBuiltInSprites();
// Raise when a drawing changes, so atlases cached before are drawn again.
constexpr int kSpriteDrawingsVersion = 3;

}  // namespace engine::uidraw::detail
