/*
 * Turns input script text into timed InputEvents and back. Reading goes from Load to Parse, which
 * cuts the text into lines and each line into tokens. A LineReader then hands those tokens out one
 * by one, first for the time and then to ReadEvent for the event itself. The first fault throws
 * InputScriptError with name and line, so a caller gets a whole script or none. Writing goes from
 * Save through Write to FormatEvent, whose wording must stay in step with what ReadEvent accepts,
 * or saved scripts will no longer load.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Excerpt.h"
#include "engine/core/FileBytes.h"
#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace pa {

namespace {

// Splits at runs of spaces and tabs, so "frame 30 \t quit" gives "frame", "30" and "quit". The
// pieces are views into the line's characters and are valid only as long as that text lives.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of a line leave i equal to start; without this test they would add an
        // empty token.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The browser toolchain's C++ library (libc++ 13) has no floating-point to_chars/from_chars;
// there NumberText gives the same text and the same values.
#if defined(__cpp_lib_to_chars)

// The shortest text that reads back as v.
template <typename T> std::string Number(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Reads all of text as a number; false unless every character belongs to it.
bool ParseReal(std::string_view text, double& v) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Checking the end rejects text with a valid start, such as "2.5s", where parsing stops at the
    // "s".
    return ec == std::errc() && end == text.data() + text.size();
}

#else

template <typename T> std::string Number(T v) {
    return ShortestText(v);
}

bool ParseReal(std::string_view text, double& v) {
    return ParseNumber(text, v);
}

#endif

// Reads the tokens of one line and fails with the file and line of the problem.
class LineReader {
public:
    LineReader(const std::string& name, int line, std::vector<std::string_view> tokens)
        : m_name(name), m_line(line), m_tokens(std::move(tokens)) {}

    // Being noreturn, it lets callers carry on after a failed check without an else or a dummy
    // return value.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw InputScriptError(m_name + ":" + std::to_string(m_line) + ": " + problem);
    }
    bool Done() const { return m_next >= m_tokens.size(); }
    // Takes the next token and moves past it; the number readers below all go through here, so a
    // line that is too short fails in this one place. The argument what is the wording for the
    // message.
    std::string_view Word(const char* what) {
        if (Done()) Fail("expected " + std::string(what) + " at the end of the line");
        return m_tokens[m_next++];
    }
    std::int64_t Integer(const char* what) {
        const std::string_view w = Word(what);
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // "12.5" stops at the point and is refused rather than read as 12; a value too large for
        // 64 bits sets ec and is refused too.
        if (ec != std::errc() || end != w.data() + w.size())
            Fail("expected " + std::string(what) + " (a whole number), got " + Excerpt(w, '\''));
        return v;
    }
    double Real(const char* what) {
        const std::string_view w = Word(what);
        double v = 0.0;
        // from_chars also reads "inf" and "nan" as numbers, so finiteness needs its own test. A
        // NaN time would otherwise pass the order checks in Parse, since every comparison with it
        // is false.
        if (!ParseReal(w, v) || !std::isfinite(v))
            Fail("expected " + std::string(what) + " (a number), got " + Excerpt(w, '\''));
        return v;
    }
    // A position the screen's numbers can hold (beyond them it would become an infinity).
    float Coordinate(const char* what) {
        const double v = Real(what);
        // The test is made on the double, before narrowing: 1e39 is a fine double but exceeds the
        // largest float, about 3.4e38.
        if (std::abs(v) > std::numeric_limits<float>::max())
            Fail(std::string(what) + " is out of range: " + Number(v));
        return static_cast<float>(v);
    }
    void End() {
        if (!Done()) Fail("unexpected " + Excerpt(m_tokens[m_next], '\'') + " after the event");
    }

private:
    // Held by reference, so the name passed in must outlive the reader; Parse keeps the reader
    // within one pass of its loop.
    const std::string& m_name;
    int m_line;
    std::vector<std::string_view> m_tokens;
    std::size_t m_next = 0;
};

// Expects the time to have been consumed already and reads the rest of the line. Fields that an
// event kind does not use keep their InputEvent defaults.
InputEvent ReadEvent(LineReader& r) {
    InputEvent e;
    const std::string_view what = r.Word("an event (key, pointer, touch, resize or quit)");
    if (what == "key") {
        const std::string_view action = r.Word("down or up");
        if (action == "down")
            e.kind = InputEvent::Kind::KeyDown;
        else if (action == "up")
            e.kind = InputEvent::Kind::KeyUp;
        else
            r.Fail("expected 'key down' or 'key up', got " +
                   Excerpt("key " + std::string(action), '\''));
        const std::string name(r.Word("a key name"));
        e.key = KeyFromName(name);
        if (e.key == Key::Unknown) {
            std::string known;
            // Starts at 1 to leave out Key::Unknown, which is 0 and not a key a script may name.
            for (int k = 1; k < static_cast<int>(Key::Count); ++k)
                known += std::string(k > 1 ? ", " : "") + KeyName(static_cast<Key>(k));
            r.Fail("unknown key " + Excerpt(name, '\'') + " (keys: " + known + ")");
        }
    } else if (what == "pointer") {
        const std::string_view action = r.Word("move, down or up");
        if (action == "move")
            e.kind = InputEvent::Kind::MouseMove;
        else if (action == "down")
            e.kind = InputEvent::Kind::MouseDown;
        else if (action == "up")
            e.kind = InputEvent::Kind::MouseUp;
        else
            r.Fail("expected 'pointer move', 'pointer down' or 'pointer up', got " +
                   Excerpt("pointer " + std::string(action), '\''));
        e.x = r.Coordinate("x");
        e.y = r.Coordinate("y");
        // The button is optional and stays 0 when left out. A move takes none, so a third number
        // after "pointer move" is left for End to reject.
        if (e.kind != InputEvent::Kind::MouseMove && !r.Done()) {
            const std::int64_t b = r.Integer("a button");
            // Checked while still 64 bits wide, so that a huge number cannot wrap into a valid
            // button in the cast below.
            if (b < 0 || b > 2) r.Fail("button must be 0, 1 or 2, got " + std::to_string(b));
            e.button = static_cast<int>(b);
        }
    } else if (what == "touch") {
        const std::string_view action = r.Word("down, move, up or cancel");
        if (action == "down")
            e.kind = InputEvent::Kind::TouchDown;
        else if (action == "move")
            e.kind = InputEvent::Kind::TouchMove;
        else if (action == "up")
            e.kind = InputEvent::Kind::TouchUp;
        else if (action == "cancel")
            e.kind = InputEvent::Kind::TouchCancel;
        else
            r.Fail("expected 'touch down', 'touch move', 'touch up' or 'touch cancel', got " +
                   Excerpt("touch " + std::string(action), '\''));
        const std::int64_t id = r.Integer("a finger id");
        if (id < 0 || id > 1'000'000) r.Fail("finger id out of range: " + std::to_string(id));
        e.touchId = static_cast<int>(id);
        e.x = r.Coordinate("x");
        e.y = r.Coordinate("y");
    } else if (what == "resize") {
        e.kind = InputEvent::Kind::Resize;
        const std::int64_t w = r.Integer("a width");
        const std::int64_t h = r.Integer("a height");
        // Whole numbers up to 100000 are exact in a float, so the size survives being stored in x
        // and y and cast back to int in FormatEvent.
        if (w < 1 || h < 1 || w > 100'000 || h > 100'000)
            r.Fail("screen size out of range: " + std::to_string(w) + " x " + std::to_string(h));
        e.x = static_cast<float>(w);
        e.y = static_cast<float>(h);
    } else if (what == "quit") {
        e.kind = InputEvent::Kind::Quit;
    } else {
        r.Fail("unknown event " + Excerpt(what, '\'') +
               "' (expected key, pointer, touch, resize or quit)");
    }
    r.End();
    return e;
}

} // namespace

InputScript InputScript::Load(const std::string& path) {
    std::string text;
    // Every result but Ok throws, so Parse never sees a partly read file. The two messages using
    // strerror rely on errno still holding the cause when ReadFileBytes returns.
    switch (ReadFileBytes(path, text)) {
    case FileRead::Ok:
        break;
    case FileRead::IsFolder:
        throw InputScriptError(path + ": cannot open: it is a folder, not a script");
    case FileRead::CannotOpen:
        throw InputScriptError(path + ": cannot open: " + std::strerror(errno));
    case FileRead::TooLarge:
        throw InputScriptError(path + ": " + FileReadProblem(FileRead::TooLarge));
    case FileRead::CannotRead:
        throw InputScriptError(path + ": cannot read: " + std::strerror(errno));
    }
    return Parse(text, path);
}

// Entries hold plain values and no views into text, so the text may be freed once this returns, as
// Load does.
InputScript InputScript::Parse(std::string_view text, const std::string& name) {
    InputScript script;
    // Frames and seconds are checked for order separately, each against the last line of its own
    // unit. The starting values lie below the smallest valid time, 1 and 0.0, so a first line
    // always passes.
    std::int64_t lastFrame = 0;
    double lastSeconds = -1.0;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack a newline; it then ends where the text ends. Empty text counts as
        // one blank line and gives an empty script.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count as well, so the number matches what an editor shows.
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Tokens does not split at '\r', so with Windows line endings "quit" would otherwise
        // arrive as "quit\r" and be unknown.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) {
            if (end == text.size()) break;
            continue;
        }
        LineReader r(name, lineNumber, std::move(tokens));
        Entry entry;
        entry.line = lineNumber;
        const std::string_view unit = r.Word("a time");
        if (unit == "frame") {
            entry.when.unit = When::Unit::Frame;
            entry.when.frame = r.Integer("a frame number");
            if (entry.when.frame < 1)
                r.Fail("frame numbers start at 1, got " + std::to_string(entry.when.frame));
            // Equal frames are allowed, so several events can share a frame and keep their file
            // order.
            if (entry.when.frame < lastFrame)
                r.Fail("frame " + std::to_string(entry.when.frame) + " comes after frame " +
                       std::to_string(lastFrame) + ": times must not go backwards");
            lastFrame = entry.when.frame;
        } else if (unit == "at") {
            entry.when.unit = When::Unit::Seconds;
            entry.when.seconds = r.Real("a time in seconds");
            if (entry.when.seconds < 0.0) r.Fail("times cannot be negative");
            if (entry.when.seconds < lastSeconds)
                r.Fail("time " + Number(entry.when.seconds) + " comes after time " +
                       Number(lastSeconds) + ": times must not go backwards");
            lastSeconds = entry.when.seconds;
        } else {
            r.Fail("a line starts with 'frame N' or 'at SECONDS', not " + Excerpt(unit, '\''));
        }
        entry.event = ReadEvent(r);
        script.m_entries.push_back(entry);
        if (end == text.size()) break;
    }
    return script;
}

// Neither the frame nor its order is checked here: callers must add frames from 1 upwards without
// going back, or Parse will refuse the text that Write makes.
void InputScript::AddAtFrame(std::int64_t frame, const InputEvent& event) {
    Entry e;
    e.when.unit = When::Unit::Frame;
    e.when.frame = frame;
    e.event = event;
    m_entries.push_back(e);
}

// As with frames, times must be finite, not negative and never decreasing for the written script
// to load again.
void InputScript::AddAtTime(double seconds, const InputEvent& event) {
    Entry e;
    e.when.unit = When::Unit::Seconds;
    e.when.seconds = seconds;
    e.event = event;
    m_entries.push_back(e);
}

// Key, resize and quit events return from inside the switch because they carry no position. The
// others break out to the shared ending that adds x and y: finger 2 going down at (270, 480) gives
// "touch down 2 270 480".
std::string InputScript::FormatEvent(const InputEvent& e) {
    std::string out;
    auto finger = [&] { out.append(std::to_string(e.touchId)).append(" "); };
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
        return out.append("key down ").append(KeyName(e.key));
    case InputEvent::Kind::KeyUp:
        return out.append("key up ").append(KeyName(e.key));
    case InputEvent::Kind::MouseMove:
        out.append("pointer move ");
        break;
    case InputEvent::Kind::MouseDown:
        out.append("pointer down ");
        break;
    case InputEvent::Kind::MouseUp:
        out.append("pointer up ");
        break;
    case InputEvent::Kind::TouchDown:
        out.append("touch down "), finger();
        break;
    case InputEvent::Kind::TouchMove:
        out.append("touch move "), finger();
        break;
    case InputEvent::Kind::TouchUp:
        out.append("touch up "), finger();
        break;
    case InputEvent::Kind::TouchCancel:
        out.append("touch cancel "), finger();
        break;
    case InputEvent::Kind::Resize:
        return out.append("resize ")
            .append(std::to_string(static_cast<int>(e.x)))
            .append(" ")
            .append(std::to_string(static_cast<int>(e.y)));
    case InputEvent::Kind::Quit:
        return out.append("quit");
    }
    // x and y are formatted as floats, so 0.1f is written "0.1" and not with the longer digits of
    // its value as a double.
    out.append(Number(e.x)).append(" ").append(Number(e.y));
    const bool hasButton =
        e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp;
    // Button 0 is left out because ReadEvent assumes it; button 1 released at (10, 20.5) gives
    // "pointer up 10 20.5 1".
    if (hasButton && e.button != 0) out.append(" ").append(std::to_string(e.button));
    return out;
}

std::string InputScript::Write() const {
    // Parse drops this heading as a comment, so it adds no entry when the script is read back.
    std::string out = "# Input script (format: docs/input-scripts.md)\n";
    for (const Entry& e : m_entries) {
        if (e.when.unit == When::Unit::Frame)
            out.append("frame ").append(std::to_string(e.when.frame));
        else
            out.append("at ").append(Number(e.when.seconds));
        out.append(" ").append(FormatEvent(e.event)).append("\n");
    }
    return out;
}

void InputScript::Save(const std::string& path) const {
    // Binary mode keeps '\n' as it is on Windows, so a script has the same bytes on every
    // platform; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw InputScriptError(path + ": cannot open for writing: " + std::strerror(errno));
    out << Write();
    out.close(); // a full disk shows only when the buffer reaches the file
    // Stream errors stick, so this one test covers both the write and the close.
    if (!out) throw InputScriptError(path + ": cannot write");
}

} // namespace pa
