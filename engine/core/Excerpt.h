#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pa {

/// The longest stretch of an outside value an error message quotes.
inline constexpr std::size_t kExcerptBytes = 64;

/// text in double quotes for an error message; a longer text is cut to its first kExcerptBytes
/// bytes and its length is named, so one huge value cannot flood a report.
std::string Excerpt(std::string_view text);

} // namespace pa
