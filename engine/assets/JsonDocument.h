#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pa {

/// Deepest nesting of lists and objects a file may have; far beyond the 256 levels of children a
/// scene may use, and low enough that a hostile file costs neither stack nor minutes.
inline constexpr std::size_t kMaxJsonNesting = 1024;

/// Parses the text of the asset file named file as one JSON document. Refuses, with a LoadError
/// naming the file, line and column: syntax errors, anything but whitespace after the document
/// (a NUL byte included), a key repeated within one object, and nesting past kMaxJsonNesting.
nlohmann::json ParseJsonDocument(std::string_view text, const std::string& file);

} // namespace pa
