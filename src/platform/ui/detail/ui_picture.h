#pragma once
// Pictures read from files at run time (downloaded adverts, icons), for an Image to show in
// place of its sprite; reached through platform/ui/ui.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PictureFormat { Png, Jpeg };

// A decoded picture: premultiplied RGBA, bottom row first, as the sprite atlas pages are.
struct Picture {
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Png;
    std::vector<uint8_t> rgba;
    // Different for every picture decoded in this process, so a renderer can keep one texture
    // per picture and let it go when the picture has gone.
    uint64_t id = 0;
};

// Bounds on what a picture file may be: a file past them is refused before it is decoded.
inline constexpr size_t kMaxPictureFileBytes = size_t{8} << 20;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

// Reads and decodes a PNG or JPEG file (recognised by its first bytes, not its name); null
// with why ("not a PNG or JPEG picture", "4097x4097 is more than ...", "no such file") for
// anything else.
std::shared_ptr<const Picture> LoadPicture(const std::string& path, std::string& why);

// The bytes of a PNG or JPEG file holding straight RGBA pixels given top row first (how
// fixtures and tools make pictures); empty when the size or pixel count is wrong.
std::string EncodePicture(int width, int height, const std::vector<uint8_t>& rgba, PictureFormat format);

}  // namespace engine
