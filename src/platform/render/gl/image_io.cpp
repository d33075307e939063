// PNG files through stb (the code itself comes prebuilt in Debian's libstb).

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl_renderer.h"

namespace engine {

namespace {
constexpr long long kMaxImagePixels = 8192LL * 8192;
}  // namespace

// Coordinates outside the image read as 0, so callers need no range check of their own. Inside,
// rows follow each other without padding: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
// 4 = 36. The four bytes are copied as they lie in memory, red first.
uint32_t RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    uint32_t v = 0;
    std::memcpy(&v, &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], 4);
    return v;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The stride of width * 4 means tightly packed rows, so pixels must hold width * height * 4
    // bytes.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

RgbaImage ReadPng(const std::string& path) {
    RgbaImage out;
    std::string bytes, why;
    if (!ReadWholeFile(path, kMaxImageFileBytes, bytes, why)) {
        // A missing file gives the empty image without a log line; other read failures are logged.
        if (why != "no such file") Debug::LogError("image " + path + ": cannot be read: " + why);
        return out;
    }
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb takes the length as an int, so kMaxImageFileBytes has to stay within int range.
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // A small file can claim a huge image; the size is checked before anything is decoded.
    if (stbi_info_from_memory(raw, length, &w, &h, &channels) &&
        static_cast<long long>(w) * h > kMaxImagePixels) {
        Debug::LogError("image " + path + ": " + std::to_string(w) + "x" + std::to_string(h) +
                        " is more than the " + std::to_string(kMaxImagePixels) + " pixels allowed");
        return out;
    }
    // The last argument forces four channels whatever the file holds, which is what the size of
    // the copy below counts on.
    unsigned char* data = stbi_load_from_memory(raw, length, &w, &h, &channels, 4);
    if (!data) return out;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine
