#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace pa {

class StampPicture;
class TextureImage;

/// The triangles of a surface as a painter sees them: world positions, texture coordinates by
/// vertex, three vertex indices a triangle.
struct PaintMesh {
    const std::vector<Vec3>& positions;
    const std::vector<Vec2>& uvs;
    const std::vector<std::uint32_t>& triangles;
};

/// One stamp to print: a picture of size (world units) centred at position, lying across the
/// rotation's forward axis with its up along the rotation's up, reaching depth units in front of
/// and behind its centre.
struct StampShot {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec2 size{1.0f};
    float depth = 0.5f;
    Color tint{1.0f};
    float pressure = 1.0f; ///< 0..1, multiplies the picture's coverage
    int seed = 0;          ///< chooses the ink grain; the same seed prints the same texels
};

/// Prints shot into image through the surface's texture coordinates: every texel of a triangle
/// whose point lies inside the stamp's box takes the picture's colour there, so the print follows
/// the surface wherever it later moves or folds. Each texel is printed at most once a stamp.
/// Returns the number of texels printed.
int PaintStamp(TextureImage& image, const PaintMesh& mesh, const StampPicture& picture,
               const StampShot& shot);

} // namespace pa
