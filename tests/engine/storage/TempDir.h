#pragma once

#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace pa::test {

/// The storage tests' folder: one of the running test's own, removed when it goes.
using TempDir = TestFolder;

/// The whole content of a file, byte for byte.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the content of a file with bytes.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace pa::test
