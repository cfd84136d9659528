/*
 * Turns a page's query into command line arguments: it cuts the text at each "&", splits each pair
 * at its first "=", decodes both halves and maps the known keys to options. Values are passed on
 * unchecked.
 */
#include "app/web/page/PageQuery.h"

#include <cstdlib>
#include <string_view>

namespace pa::app {

namespace {

// "+" becomes a space and "%41" becomes "A". A percent sign without two characters after it is
// kept as it stands.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            // Both characters must be hex digits: for "%4g" the parse stops after the 4, so the
            // percent sign is kept and "4g" follows as plain text.
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(value);
                i += 2;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> ArgumentsOfQuery(const std::string& query,
                                          std::vector<std::string>& ignored) {
    std::vector<std::string> args;
    std::string_view rest(query);
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // The split comes before decoding, so an encoded separator stays part of the value:
        // "scene=a%26b" gives "a&b".
        const auto eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        if (key == "game" || key == "scene" || key == "seed") {
            args.push_back("--" + key);
            args.push_back(value);
        } else if (key == "bot") {
            // A bare "bot" has an empty value and so turns the bot on.
            if (value != "0") args.push_back("--bot");
        } else if (key == "log") {
            // The page's own: whether the console shows the log (arcade.shell.html).
        } else {
            ignored.push_back(key);
        }
    }
    return args;
}

} // namespace pa::app
