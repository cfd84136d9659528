/*
 * Prints a picture into a mesh's texture by projecting it through space onto the triangles. Each
 * triangle's corners are moved into the stamp's frame, and triangles wholly outside the stamp's
 * box are dropped. The rest are rasterised in texture space, where each texel centre gets its
 * picture coordinates and depth by interpolation, then its ink is sampled and blended.
 */
#include "engine/visual/MeshPainter.h"

#include "engine/visual/StampPicture.h"
#include "engine/visual/TextureImage.h"

#include <algorithm>
#include <cmath>

namespace pa {

namespace {

// Share of coverage the ink grain may take away from a texel: prints look pressed, not pasted.
constexpr float kGrain = 0.12f;
// Lets texel centres on a shared edge pass despite rounding, which could otherwise leave unprinted
// seams between triangles.
constexpr float kInsideSlack = 1e-5f;

// A repeatable number in 0..1 for one texel of one seed.
float Grain(int seed, int x, int y) {
    // Unsigned arithmetic makes the overflow wrap, so negative seeds are fine too.
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// A vertex in the stamp's frame: picture coordinates (0..1 inside) and depth along forward.
struct StampPoint {
    Vec2 picture;
    float depth;
};

// True only when all three corners lie past the same limit. Corners at -0.5 and 1.5 straddle the
// picture, so that triangle is kept.
bool AllBeyond(const StampPoint (&p)[3], float (*coordinate)(const StampPoint&), float low,
               float high) {
    const float a = coordinate(p[0]), b = coordinate(p[1]), c = coordinate(p[2]);
    return (a < low && b < low && c < low) || (a > high && b > high && c > high);
}

} // namespace

int PaintStamp(TextureImage& image, const PaintMesh& mesh, const StampPicture& picture,
               const StampShot& shot) {
    // Also keeps the divisions by the stamp's size below from dividing by zero.
    if (shot.size.x <= 0.0f || shot.size.y <= 0.0f || picture.width() == 0) return 0;
    const Quat toStamp = glm::inverse(glm::normalize(shot.rotation));
    const int w = image.width(), h = image.height();
    // Lasts for one call: a texel reached by two triangles is inked once, while separate stamps
    // still layer.
    std::vector<bool> printed(static_cast<std::size_t>(w) * h, false);
    int count = 0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        StampPoint p[3];
        Vec2 uv[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = mesh.triangles[t + static_cast<std::size_t>(k)];
            if (i >= mesh.positions.size() || i >= mesh.uvs.size()) {
                valid = false;
                break;
            }
            const Vec3 local = toStamp * (mesh.positions[i] - shot.position);
            // Adding 0.5 puts the stamp's centre mid-picture: with width 2, local x of -1, 0 and 1
            // gives 0, 0.5 and 1.
            p[k] = {{local.x / shot.size.x + 0.5f, local.y / shot.size.y + 0.5f}, local.z};
            uv[k] = mesh.uvs[i] * Vec2(static_cast<float>(w), static_cast<float>(h));
        }
        if (!valid) continue;
        if (AllBeyond(
                p, [](const StampPoint& s) { return s.picture.x; }, 0.0f, 1.0f) ||
            AllBeyond(
                p, [](const StampPoint& s) { return s.picture.y; }, 0.0f, 1.0f) ||
            AllBeyond(
                p, [](const StampPoint& s) { return s.depth; }, -shot.depth, shot.depth))
            continue;
        const float area =
            (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
        // The area is signed and doubled. Either winding works, because the sign cancels in the
        // weights, but a triangle flat in texture space would divide by nearly zero.
        if (std::abs(area) < 1e-12f) continue;
        // The box is cut to the image, so uvs outside 0..1 never index past its edges.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({uv[0].x, uv[1].x, uv[2].x}))));
        const int x1 =
            std::min(w - 1, static_cast<int>(std::ceil(std::max({uv[0].x, uv[1].x, uv[2].x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({uv[0].y, uv[1].y, uv[2].y}))));
        const int y1 =
            std::min(h - 1, static_cast<int>(std::ceil(std::max({uv[0].y, uv[1].y, uv[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t index = static_cast<std::size_t>(y) * w + x;
                if (printed[index]) continue;
                const Vec2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Barycentric weights of the texel centre in the triangle's texture space.
                const float b1 = ((c.x - uv[0].x) * (uv[2].y - uv[0].y) -
                                  (uv[2].x - uv[0].x) * (c.y - uv[0].y)) /
                                 area;
                const float b2 = ((uv[1].x - uv[0].x) * (c.y - uv[0].y) -
                                  (c.x - uv[0].x) * (uv[1].y - uv[0].y)) /
                                 area;
                const float b0 = 1.0f - b1 - b2;
                if (b0 < -kInsideSlack || b1 < -kInsideSlack || b2 < -kInsideSlack) continue;
                const Vec2 at = p[0].picture * b0 + p[1].picture * b1 + p[2].picture * b2;
                const float depth = p[0].depth * b0 + p[1].depth * b1 + p[2].depth * b2;
                // Tested per texel as well, since a triangle that passed the corner test may lie
                // only partly within the depth.
                if (std::abs(depth) > shot.depth) continue;
                const Color ink = picture.Sample(at);
                // With opaque ink and tint, pressure 0.5 and a grain of 1, alpha is 0.5 * 0.88 =
                // 0.44.
                const float alpha =
                    ink.a * shot.tint.a * shot.pressure * (1.0f - kGrain * Grain(shot.seed, x, y));
                // Skipped before the texel is marked, so a later triangle can still ink it.
                if (alpha <= 0.0f) continue;
                printed[index] = true;
                image.Blend(x, y, Color(Vec3(ink) * Vec3(shot.tint), 1.0f), alpha);
                ++count;
            }
        }
    }
    return count;
}

} // namespace pa
