#pragma once
// The run-time pictures the interface shows, one texture each, made when a picture is first
// drawn and let go once nothing holds the picture (internal to render/gl).

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/gl_util.h"
#include "platform/ui/ui.h"

namespace engine::gl {

class PictureTextures {
public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // The picture's texture, uploaded on first use.
    GLuint For(const std::shared_ptr<const Picture>& picture);
    // Releases the textures of pictures nobody holds any more.
    void ReleaseUnused();

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        Texture texture;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine::gl
