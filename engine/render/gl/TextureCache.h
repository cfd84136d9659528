#pragma once

#include "engine/render/gl/Gl.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace pa {

class Log;

/// Pictures loaded once per file and kept on the GPU. A file that cannot be read is reported
/// once, naming it, and drawn as plain white.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of the picture a file names as `name`, read from `file` on first use (white
    /// for an empty name or an unreadable file).
    GLuint Get(const std::string& name, const std::filesystem::path& file, Log& log);
    /// A 1 x 1 white texture.
    GLuint white() const { return m_white; }
    /// Uploads RGBA pixels (rows from the top) as a texture with mipmaps, v = 0 at the bottom row.
    static GLuint Create(int width, int height, const unsigned char* rgba);

private:
    GLuint m_white = 0;
    std::unordered_map<std::string, GLuint> m_textures;
};

} // namespace pa
