/*
 * For uploads a picture under its id on the first request and afterwards just looks it up;
 * ReleaseUnused and the destructor free the GL textures by hand.
 */
#include "platform/render/gl/picture_textures.h"

namespace engine::gl {

PictureTextures::~PictureTextures() {
    for (auto& [id, entry] : entries_) entry.texture.Release();
}

GLuint PictureTextures::For(const std::shared_ptr<const Picture>& picture) {
    auto [it, added] = entries_.try_emplace(picture->id);
    if (added) {
        // Held weakly, so the entry does not keep the picture alive and ReleaseUnused can see it
        // expire.
        it->second.picture = picture;
        // Shown near their own size: no mipmaps.
        UploadTexture(it->second.texture, picture->width, picture->height, GL_RGBA8, GL_RGBA, picture->rgba.data(),
                      false, false);
    }
    return it->second.texture.id;
}

void PictureTextures::ReleaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.picture.expired()) {
            ++it;
            continue;
        }
        it->second.texture.Release();
        it = entries_.erase(it);
    }
}

}  // namespace engine::gl
