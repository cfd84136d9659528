#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pa::test {

/// A folder of the running test's own under the system's temporary folder, named by the process
/// and the test ("pa-<pid>-<Suite>.<Test>-<n>"), made empty when the object is made and removed
/// with everything in it when the object goes. Two runs of the suite on one machine, or two
/// tests of one run, never share a file.
class TestFolder {
public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder();

    const std::filesystem::path& Path() const { return m_path; }
    /// The path of name inside the folder.
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }
    /// The same, as text, for command lines and option structs.
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

/// The whole content of a file, byte for byte (empty when it cannot be read).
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
