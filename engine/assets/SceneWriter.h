#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pa {

/// How a file lays out its JSON: the loaders accept any layout, the writer keeps the file's own.
struct JsonLayout {
    /// Spaces per nesting level (our files use 1 or 2).
    int indent = 1;
    /// Whether the text ends with a line break.
    bool finalNewline = true;
};

/// The layout of an existing file's text: the indent of its first indented line.
JsonLayout DetectJsonLayout(std::string_view text);

/// Parses an asset file keeping its key order, with every check of ParseJsonDocument (repeated
/// keys, trailing bytes, nesting); throws LoadError naming the file.
nlohmann::ordered_json ParseOrderedJsonDocument(std::string_view text, const std::string& file);

/// The text of doc in layout: keys in their order, one value a line, numbers in their shortest
/// form. A document parsed from a file in this layout is written back byte for byte.
std::string WriteJsonDocument(const nlohmann::ordered_json& doc, const JsonLayout& layout);

/// A float as files hold it: the fewest digits that read back as the same float, and a whole
/// number as an integer (0.1f is 0.1, not 0.10000000149; 2.0f is 2).
nlohmann::ordered_json FileNumber(float v);

/// Every number of value in the file form of FileNumber (values written from float fields).
void ToFileNumbers(nlohmann::ordered_json& value);

} // namespace pa
