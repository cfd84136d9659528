#include "engine/core/FileBytes.h"

#include <fstream>

namespace pa {

FileRead ReadFileBytes(const std::filesystem::path& path, std::string& out, std::size_t limit) {
    out.clear();
    std::error_code error;
    // A folder opens like a file and reads as nothing, which would pass for an empty file.
    if (std::filesystem::is_directory(path, error)) return FileRead::IsFolder;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::CannotOpen;
    // Read in pieces, not by the size the file says it has: a device or a pipe says nothing.
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > limit) {
            out.clear();
            return FileRead::TooLarge;
        }
        out.append(buffer, got);
    }
    if (in.bad()) {
        out.clear();
        return FileRead::CannotRead;
    }
    return FileRead::Ok;
}

std::string FileReadProblem(FileRead result, std::size_t limit) {
    switch (result) {
    case FileRead::Ok:
        return {};
    case FileRead::CannotOpen:
        return "cannot open the file";
    case FileRead::IsFolder:
        return "is a folder, not a file";
    case FileRead::TooLarge:
        return "is larger than " + std::to_string(limit >> 20) + " MiB, the most a file may hold";
    case FileRead::CannotRead:
        return "cannot read the file";
    }
    return "cannot read the file";
}

} // namespace pa
