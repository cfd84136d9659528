#include "engine/assets/JsonDocument.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Serialization.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace pa {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxMessage = 3 * kExcerptBytes;

struct Problem {
    std::size_t offset;
    std::string text;
};

std::string Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Walks the structure without building it, for what the parser lets pass: nesting (checked
// before parsing, which would otherwise spend minutes on a deep file), NUL bytes (where the
// parser silently stops) and repeated keys (where it keeps the last). Malformed text ends the
// walk; the parser reports it.
class Scan {
public:
    explicit Scan(std::string_view text) : m_text(text) {}

    // The first problem, if any; m_tooDeep tells whether it must stop parsing before it starts.
    std::optional<Problem> Run() {
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (c == '\0')
                return Note({i, "a NUL byte; nothing but whitespace may follow the "
                                "document"});
            if (c == '{' || c == '[') {
                if (m_frames.size() >= kMaxJsonNesting) {
                    m_tooDeep = true;
                    return Problem{i, "lists and objects nest deeper than " +
                                          std::to_string(kMaxJsonNesting) + " levels"};
                }
                m_frames.push_back({c == '{', c == '{', {}});
            } else if (c == '}' || c == ']') {
                if (m_frames.empty()) return m_first;
                m_frames.pop_back();
            } else if (c == ',') {
                if (!m_frames.empty() && m_frames.back().isObject) m_frames.back().expectKey = true;
            } else if (c == '"') {
                const std::size_t start = i;
                if (!SkipString(i)) return m_first;
                if (!m_frames.empty() && m_frames.back().expectKey) {
                    m_frames.back().expectKey = false;
                    CheckKey(start, i);
                }
            }
        }
        return m_first;
    }

    bool tooDeep() const { return m_tooDeep; }

private:
    struct Frame {
        bool isObject;
        bool expectKey;
        std::unordered_set<std::string> keys;
    };

    std::optional<Problem> Note(Problem p) {
        if (!m_first) m_first = std::move(p);
        return m_first;
    }

    // Moves i from an opening quote to its closing quote; false when the string never closes.
    bool SkipString(std::size_t& i) const {
        for (++i; i < m_text.size(); ++i) {
            if (m_text[i] == '\\') {
                ++i;
            } else if (m_text[i] == '"') {
                return true;
            }
        }
        return false;
    }

    void CheckKey(std::size_t open, std::size_t close) {
        if (m_first) return;
        const std::string_view raw = m_text.substr(open, close - open + 1);
        std::string key(raw.substr(1, raw.size() - 2));
        if (key.find('\\') != std::string::npos) {
            // Escapes name the same key in other spellings; let the parser decode them.
            const json decoded = json::parse(raw, nullptr, false);
            if (!decoded.is_string()) return;
            key = decoded.get<std::string>();
        }
        if (!m_frames.back().keys.insert(key).second)
            Note({open, "the key " + Excerpt(key) + " appears twice in one object"});
    }

    std::string_view m_text;
    std::vector<Frame> m_frames;
    std::optional<Problem> m_first;
    bool m_tooDeep = false;
};

} // namespace

json ParseJsonDocument(std::string_view text, const std::string& file) {
    Scan scan(text);
    const std::optional<Problem> problem = scan.Run();
    auto fail = [&](const Problem& p) {
        throw LoadError(file + ":" + Position(text, p.offset) + ": " + p.text);
    };
    if (problem && scan.tooDeep()) fail(*problem);
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (const auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        // The parser quotes the token it stopped at, which may be a whole huge value.
        if (what.size() > kMaxMessage) what = what.substr(0, kMaxMessage) + "...";
        // ... and that token may be the bytes of a file that is no text at all.
        fail({e.byte > 0 ? e.byte - 1 : 0, Printable(what)});
    } catch (const json::exception& e) {
        // Not a syntax error but a value the parser cannot hold, such as a number beyond double.
        std::string what = e.what();
        if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError(file + ": " + what);
    }
    if (problem) fail(*problem);
    return document;
}

} // namespace pa
