#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pa {

/// The longest stretch of an outside value an error message quotes.
inline constexpr std::size_t kExcerptBytes = 64;

/// text in quotes for a message that quotes input (a file's value, a command line's word, a
/// script's token): a longer text is cut to its first kExcerptBytes bytes and its length is named,
/// so one huge value cannot flood a report, and control characters are written as escapes
/// ("\n", "\x00"), so a value cannot start a line of its own. Every message quoting input uses it.
std::string Excerpt(std::string_view text, char quote = '"');

/// text with every byte that is not printable ASCII written as an escape ("\x89"): for a message
/// that may carry bytes of a file that is not text at all (a picture named as a scene).
std::string Printable(std::string_view text);

} // namespace pa
