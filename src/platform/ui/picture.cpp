// Pictures through stb (the code itself comes prebuilt in Debian's libstb).

#include <stb_image.h>
#include <stb_image_write.h>

#include <atomic>
#include <cstring>

#include "platform/core/file_read.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// Loads PNG and JPEG files into four-channel pictures and encodes raw RGBA pixels back into file
// bytes, with stb doing the codec work. A load passes through a byte limit, a signature check and
// a pixel limit before the decode, and a failure at any of them returns null with the reason in
// why. Decoded pixels are flipped to bottom row first and their colours multiplied by alpha. Each
// picture that loads takes the next value of this counter, which is atomic so that concurrent
// loads cannot share an id.
std::atomic<uint64_t> nextPictureId{1};

bool StartsWith(const std::string& bytes, const char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// The stb write callback; context must be the output string, and each chunk is added after the
// ones before it.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::shared_ptr<const Picture> LoadPicture(const std::string& path, std::string& why) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxPictureFileBytes, bytes, why)) return nullptr;
    auto picture = std::make_shared<Picture>();
    // Only the two formats pictures are published in: an error page or anything else stb
    // happens to read is refused by its first bytes.
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
        picture->format = PictureFormat::Png;
    } else if (StartsWith(bytes, "\xff\xd8\xff", 3)) {
        picture->format = PictureFormat::Jpeg;
    } else {
        why = "not a PNG or JPEG picture";
        return nullptr;
    }
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // A small file can claim a huge picture; the size is checked before anything is decoded.
    if (!stbi_info_from_memory(raw, length, &w, &h, &channels)) {
        why = "does not decode (" + std::string(stbi_failure_reason()) + ")";
        return nullptr;
    }
    // Widened before multiplying, because two large int sides could overflow an int product.
    if (static_cast<long long>(w) * h > kMaxPicturePixels) {
        why = std::to_string(w) + "x" + std::to_string(h) + " is more than the " + std::to_string(kMaxPicturePixels) +
              " pixels allowed";
        return nullptr;
    }
    // The final 4 makes stb expand every file to RGBA, so the copy below can step four bytes
    // whatever the file held.
    unsigned char* data = stbi_load_from_memory(raw, length, &w, &h, &channels, 4);
    if (!data) {
        why = "does not decode (" + std::string(stbi_failure_reason()) + ")";
        return nullptr;
    }
    picture->width = w;
    picture->height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    picture->rgba.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Row 0 of the result is the last decoded row: with h = 3, y = 0 reads row 2 and y = 2
        // reads row 0.
        const unsigned char* from = data + static_cast<size_t>(h - 1 - y) * row;
        uint8_t* to = picture->rgba.data() + static_cast<size_t>(y) * row;
        for (size_t x = 0; x < row; x += 4) {
            const unsigned a = from[x + 3];
            // Adding 127 rounds the division to nearest. A channel of 200 at alpha 128 gives
            // (25600 + 127) / 255 = 100.
            for (size_t c = 0; c < 3; ++c) to[x + c] = static_cast<uint8_t>((from[x + c] * a + 127) / 255);
            to[x + 3] = static_cast<uint8_t>(a);
        }
    }
    stbi_image_free(data);
    picture->id = nextPictureId++;
    return picture;
}

std::string EncodePicture(int width, int height, const std::vector<uint8_t>& rgba, PictureFormat format) {
    std::string out;
    // stb gets a bare pointer and trusts the dimensions, so a buffer of any other size is refused
    // here with an empty string.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    const int ok = format == PictureFormat::Png
                       ? stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4)
                       : stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rgba.data(), 90);
    // The callback may already have appended part of a file when the encoder fails; callers get a
    // whole file or nothing.
    if (!ok) out.clear();
    return out;
}

}  // namespace engine
