#pragma once

#include <string>
#include <string_view>

namespace pa {

// Floating-point text that is the same on every C++ library, made with the C conversions (in the
// "C" locale, which the program never changes). The browser toolchain's libc++ 13 lacks the
// floating-point std::to_chars and std::from_chars; these give their results there.

/// The text std::to_chars writes for v: the fewest digits that read back as v, in fixed or
/// scientific notation, whichever is shorter (fixed on a tie).
std::string ShortestText(float v);
std::string ShortestText(double v);

/// Reads all of text as std::from_chars does: false unless every character belongs to the number,
/// with no leading '+', white space or hexadecimal form, and for a value beyond double's range.
bool ParseNumber(std::string_view text, double& v);

} // namespace pa
