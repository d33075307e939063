// PNG files through stb (the code itself comes prebuilt in Debian's libstb).

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/render/gl/gl_renderer.h"

namespace engine {

uint32_t RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    uint32_t v = 0;
    std::memcpy(&v, &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], 4);
    return v;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

RgbaImage ReadPng(const std::string& path) {
    RgbaImage out;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return out;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine
