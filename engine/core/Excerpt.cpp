/*
 * Turns outside text into something a one-line message can carry: Excerpt quotes and shortens it
 * but lets UTF-8 through, while Printable escapes all but printable ASCII and keeps the full
 * length.
 */
#include "engine/core/Excerpt.h"

#include <cstdio>

namespace pa {

namespace {
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the test for control
        // characters below 0x20; the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
}
} // namespace

std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    return out;
}

std::string Excerpt(std::string_view text, char quote) {
    std::string out(1, quote);
    if (text.size() <= kExcerptBytes) {
        AppendEscaped(out, text);
        out += quote;
        return out;
    }
    // Cut at a character boundary so the message stays valid UTF-8.
    std::size_t cut = kExcerptBytes;
    // text[cut] is the first byte dropped; while it is a continuation byte (10xxxxxx), the cut
    // would split a character. A two-byte character at 63 and 64 moves the cut from 64 to 63,
    // dropping it whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    AppendEscaped(out, text.substr(0, cut));
    out += "...";
    out += quote;
    out += " (";
    out += std::to_string(text.size());
    out += " bytes)";
    return out;
}

} // namespace pa
