/*
 * Loads pictures by name on first request and hands out their textures until the cache is
 * destroyed. The constructor already calls GL, so a context must be current by then; it makes the
 * white texture that Get falls back on.
 */
#include "engine/render/gl/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"

#include <cstring>
#include <vector>

namespace pa {

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    m_white = Create(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [path, texture] : m_textures) {
        // Names that failed to load map to m_white, which is deleted once, after the loop.
        if (texture != m_white) glDeleteTextures(1, &texture);
    }
    glDeleteTextures(1, &m_white);
}

GLuint TextureCache::Create(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture coordinates have v up (0 at a picture's bottom row); pictures list rows from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> flipped(row * static_cast<std::size_t>(height));
    // Row y goes to height - 1 - y: with 3 rows, the top row 0 lands in row 2, uploaded last.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * static_cast<std::size_t>(height - 1 - y)],
                    rgba + row * static_cast<std::size_t>(y), row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint TextureCache::Get(const std::string& name, const std::filesystem::path& file, Log& log) {
    if (name.empty()) return m_white;
    // The name alone is the key: once it is stored, later calls with the same name ignore the
    // path.
    auto found = m_textures.find(name);
    if (found != m_textures.end()) return found->second;
    Bitmap image;
    std::string error;
    GLuint texture = m_white;
    if (Bitmap::Load(file, image, error)) {
        texture = Create(image.width, image.height, image.rgba.data());
    } else {
        log.Error("texture \"" + name + "\": " + error + "; drawn plain white");
    }
    // A failure is stored as well, so the next call neither reads the file nor logs it again.
    m_textures.emplace(name, texture);
    return texture;
}

} // namespace pa
