/*
 * Keeps one GL texture per image id, made and refreshed on request. A request marks the entry used
 * and a sweep clears the mark, so a texture is freed by the first sweep that finds no request
 * since the one before.
 */
#include "engine/render/gl/ImageTextures.h"

#include "engine/visual/TextureImage.h"

namespace pa {

ImageTextures::~ImageTextures() {
    for (auto& [id, texture] : m_textures)
        glDeleteTextures(1, &texture.id);
}

GLuint ImageTextures::Get(const TextureImage& image) {
    Texture& t = m_textures[image.id()];
    t.used = true;
    // A new entry has id 0 and version 0, so the id is tested too: an image at version 0 must
    // still be uploaded.
    if (t.id && t.version == image.version()) return t.id;
    if (!t.id) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The image's rows run from the bottom, as GL's do: v = 0 is its first row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba().data());
    // The minifying filter reads the smaller levels, which would otherwise still show the previous
    // version.
    glGenerateMipmap(GL_TEXTURE_2D);
    t.version = image.version();
    return t.id;
}

void ImageTextures::Sweep() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_textures.erase(it);
    }
}

} // namespace pa
