/*
 * Moves RGBA pictures between image files and memory through the stb libraries. Load reads the
 * whole file, checks the size in its header and only then decodes it; WritePng encodes to a string
 * first and then writes that out. Both report a failure as false with a message naming the file.
 * The pixels lie in `rgba` row by row, four bytes each, which Pixel and WritePng both rely on.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>
#include <system_error>

namespace pa {

bool Bitmap::Load(const std::filesystem::path& path, Bitmap& out, std::string& error) {
    std::error_code ec;
    // The error_code overload reports trouble by returning false instead of throwing; a folder is
    // turned away here too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "image file '" + path.string() + "' does not exist";
        return false;
    }
    std::string bytes;
    if (const FileRead read = ReadFileBytes(path, bytes); read != FileRead::Ok) {
        error = "image file '" + path.string() + "' " + FileReadProblem(read);
        return false;
    }
    int width = 0, height = 0, channels = 0;
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // A small file may say it holds a picture of gigabytes: its size is read before its pixels.
    if (stbi_info_from_memory(raw, size, &width, &height, &channels) &&
        (width > kMaxSide || height > kMaxSide)) {
        error = "image file '" + path.string() + "' is " + std::to_string(width) + "x" +
                std::to_string(height) + " pixels; a picture is at most " +
                std::to_string(kMaxSide) + " on a side";
        return false;
    }
    // The 4 asks for RGBA whatever the file holds, while `channels` gets the file's own count. A
    // file whose header could not be parsed above also arrives here, and stb's reason ends up in
    // the message.
    stbi_uc* data = stbi_load_from_memory(raw, size, &width, &height, &channels, 4);
    if (!data) {
        error = "image file '" + path.string() + "' cannot be read: " + stbi_failure_reason();
        return false;
    }
    // `out` is first touched here, so a failed load leaves the caller's picture as it was.
    out.width = width;
    out.height = height;
    out.rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

bool Bitmap::WritePng(const std::filesystem::path& path, std::string& error) const {
    // The encoder reads width * height * 4 bytes without knowing the vector's size: a 2x3 picture
    // must hold exactly 24.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "cannot write '" + path.string() + "': the picture is empty or malformed";
        return false;
    }
    std::error_code ec;
    // A failure to make the folder is not reported here; opening the file then fails and gives the
    // message.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Encoded in memory, then written with every write checked: the encoder's own file writing
    // reports a full disk as success.
    std::string png;
    // Without captures the lambda converts to the C callback stb expects, so the string travels
    // through `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode '" + path.string() + "'";
        return false;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes what stdio still buffers, so a full disk may show up only now. It runs even
    // after a short write, so the file is closed either way.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

std::uint32_t Bitmap::Pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // In a picture 10 wide, (3, 2) is pixel 23 and starts at byte 92; the bytes 1, 2, 3, 4 there
    // give 0x01020304.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

} // namespace pa
