#pragma once

#include <cstdint>
#include <vector>

namespace pa {

/// The next smaller mipmap level of a one-channel image of width x height texels (rows tightly
/// packed, sides powers of two): each texel the rounded mean of the 2x2 texels above it, or of
/// the pair where one side is already a single texel.
std::vector<std::uint8_t> HalveR8(const std::vector<std::uint8_t>& above, int width, int height);

/// Uploads such an image into the bound 2D texture with every mipmap level, filtered here rather
/// than by the driver: a software driver's first mipmap generation costs tens of milliseconds of
/// the time to the first picture.
void UploadR8WithMipmaps(int width, int height, const std::uint8_t* pixels);

} // namespace pa
