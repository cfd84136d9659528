#pragma once

#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <unordered_map>

namespace pa {

class TextureImage;

/// GPU textures of pictures made at run time (a cloth's prints, a picture worn by a mesh): each
/// image is uploaded on first use and again only when its version changed; Sweep frees the
/// textures of images not used since the last sweep.
class ImageTextures {
public:
    ImageTextures() = default;
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    /// The texture showing image as it is now, marked used.
    GLuint Get(const TextureImage& image);
    /// Frees the textures not used since the last sweep.
    void Sweep();

private:
    struct Texture {
        GLuint id = 0;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<std::uint64_t, Texture> m_textures; // by image id
};

} // namespace pa
