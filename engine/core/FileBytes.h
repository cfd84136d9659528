#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pa {

/// The most bytes the program reads of any one file it loads: a scene, template, data asset,
/// build list, input script, image or font. A file past it is refused before it is read whole,
/// so a huge file (or /dev/zero) cannot eat the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

/// What reading a whole file came to.
enum class FileRead { Ok, CannotOpen, IsFolder, TooLarge, CannotRead };

/// Reads the whole file at path into out, at most limit bytes of it.
FileRead ReadFileBytes(const std::filesystem::path& path, std::string& out,
                       std::size_t limit = kMaxFileBytes);

/// The words of an error for result (nothing for Ok): "cannot open the file", "is a folder, not a
/// file", "is larger than 16 MiB, the most a file may hold", "cannot read the file".
std::string FileReadProblem(FileRead result, std::size_t limit = kMaxFileBytes);

} // namespace pa
