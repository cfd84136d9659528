#include "engine/core/Excerpt.h"

namespace pa {

std::string Excerpt(std::string_view text) {
    std::string out = "\"";
    if (text.size() <= kExcerptBytes) {
        out += text;
        out += '"';
        return out;
    }
    // Cut at a character boundary so the message stays valid UTF-8.
    std::size_t cut = kExcerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    out += text.substr(0, cut);
    out += "...\" (";
    out += std::to_string(text.size());
    out += " bytes)";
    return out;
}

} // namespace pa
