/*
 * Holds the command line's options as one constant table and renders that table as Markdown and as
 * wrapped help text. Each entry pairs its texts with a function that stores the value in Options,
 * after a check where the option needs one, so parsing, help and Markdown draw on the same
 * entries. The small number parsers at the top accept a value only when the whole text is used up,
 * and the entries turn a refusal into a message that quotes the value.
 */
#include "app/OptionTable.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace pa::app {

namespace {
// A run of this many seconds at 60 frames a second still counts its frames in an int; beyond it
// (or at "inf") the frame count would overflow and the run would end at once or never.
constexpr float kMaxSeconds = 1.0e7f;
// No display shows more; beyond it a cap is as good as none.
constexpr std::uint64_t kMaxFps = 1000;

// std::stof throws on text without a number ("abc") or beyond float's range ("1e99"), and the
// catch turns both into false. It stops quietly at the first character it cannot use, so "5s"
// reads as 5 with used at 1, and the length comparison refuses it. "inf" and "nan" convert without
// an exception, hence isfinite. After false, out may already hold the refused number.
bool ParseFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0.0f && out <= kMaxSeconds;
    } catch (...) {
        return false;
    }
}
// from_chars skips no blanks and takes no sign for an unsigned type, so " 5", "+5" and "-1" fail,
// as do an empty text and a number too large for 64 bits. For "12x" it succeeds with p left at the
// x, which the end check refuses; out is then already 12.
bool ParseUnsigned(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// For "540x960" the split at index 3 gives 540 and 960. Only the first x splits, so "540x960x2"
// fails on its second half, "960x2". w and h are written only once both numbers have passed, so a
// refused size leaves them as they were.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!ParseUnsigned(s.substr(0, x), a) || !ParseUnsigned(s.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Shared by --seconds and --at. The number goes through a local first, so a bad value leaves out
// as it was. Being optional, out also keeps a given 0 distinct from an option not given, which the
// parser tests for.
bool Seconds(const char* name, std::optional<float>& out, const std::string& v,
             std::string& error) {
    float f = 0.0f;
    if (!ParseFloat(v, f)) {
        error = std::string("option ") + name +
                " takes a number of seconds (0 to 10000000), got \"" + v + "\"";
        return false;
    }
    out = f;
    return true;
}

// The text of an option with its code marks taken off (the terminal shows no Markdown).
std::string Plain(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '`') out += c;
    }
    return out;
}

// Each entry follows the field order of OptionInfo. An empty value text makes a switch: the parser
// then consumes no further argument. The lambdas must capture nothing, since apply is a plain
// function pointer. Keep names unique, because the parser's search runs to the end and keeps the
// last match.
const std::vector<OptionInfo> kOptions = {
    {"--game", "ID", "build to run: `assets/builds/ID.json`", false,
     [](Options& o, const std::string& v, std::string&) {
         o.game = v;
         return true;
     }},
    {"--scene", "NAME|INDEX",
     "scene of the build to open and play instead of its first (build index 0, or the scene its "
     "game picks for the saved level): the level sequencers leave it be whatever the store "
     "holds, and a level scene's banner shows its own level (`Level3`: 3)",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.scene = v;
         return true;
     }},
    {"--headless", "", "no window, no sound, a fixed 1/60 s frame", false,
     [](Options& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--seconds", "S", "game time to run headless", false,
     [](Options& o, const std::string& v, std::string& error) {
         return Seconds("--seconds", o.seconds, v, error);
     }},
    {"--seed", "N", "seed of the random source (default 1): the same command gives the same run",
     false,
     [](Options& o, const std::string& v, std::string& error) {
         if (ParseUnsigned(v, o.seed)) return true;
         error = "option --seed takes a whole number, got \"" + v + "\"";
         return false;
     }},
    {"--prefs", "PATH",
     "preference store (default: `$XDG_DATA_HOME/pocket-arcade/preferences.db` in a window, "
     "nothing kept headless; `:memory:` keeps nothing after the run; its builds share it while "
     "it lasts); in a window the record of played games, `analytics.jsonl`, goes beside it",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.prefs = v;
         return true;
     }},
    {"--log", "FILE|-",
     "diagnostic log to a file or stderr (default: `arcade.log` beside the store in use, the "
     "`--prefs` file or the default store, in a window; nothing headless; the terminal stays "
     "quiet). Each line of a log file starts with the process id, and a program clears the file "
     "at its start only when no other running program writes it, so two runs at once keep both "
     "their lines",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.log = v;
         return true;
     }},
    {"--dump", "FILE.json",
     "at the end (headless or when the window closes), every object with its components and "
     "fields",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.dump = v;
         return true;
     }},
    {"--input", "FILE", "play an input script (`docs/input-scripts.md`)", false,
     [](Options& o, const std::string& v, std::string&) {
         o.input = v;
         return true;
     }},
    {"--record", "FILE",
     "in a window, write the play as an input script (it replays headless frame for frame: the "
     "window steps the world at the same fixed 1/60 s)",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.record = v;
         return true;
     }},
    {"--fps", "N",
     "in a window, draw at most N frames a second where vsync does not pace the drawing "
     "(default 60; 0: no cap); the game steps at 1/60 s regardless, as headless, so a recording "
     "made in a window replays headless exactly. A frame runs every step its real time is owed, "
     "however many (at 5 frames a second, 12 a frame), so a slow machine or page still plays at "
     "full speed; time is dropped only when the steps cost more real time than they cover (the "
     "machine cannot keep up), or after a stall of over half a second (a debugger, a dragged "
     "window)",
     false,
     [](Options& o, const std::string& v, std::string& error) {
         std::uint64_t fps = 0;
         // Compared as a 64-bit number before the cast, so a huge value cannot wrap into a valid
         // cap.
         if (!ParseUnsigned(v, fps) || fps > kMaxFps) {
             error = "option --fps takes a whole number of frames a second (0 to " +
                     std::to_string(kMaxFps) + "), got \"" + v + "\"";
             return false;
         }
         o.fps = static_cast<int>(fps);
         return true;
     }},
    {"--bot", "", "let the game's bot play through input alone", false,
     [](Options& o, const std::string&, std::string&) {
         o.bot = true;
         return true;
     }},
    {"--screenshot", "FILE.png", "render the world at game time `--at` into a PNG and exit", false,
     [](Options& o, const std::string& v, std::string&) {
         o.screenshot = v;
         return true;
     }},
    {"--at", "S", "game time of the screenshot (default 0)", false,
     [](Options& o, const std::string& v, std::string& error) {
         return Seconds("--at", o.at, v, error);
     }},
    {"--size", "WxH", "window or screenshot size in pixels (64 to 8192 each; default 540x960)",
     false,
     [](Options& o, const std::string& v, std::string& error) {
         if (ParseSize(v, o.width, o.height)) return true;
         error = "option --size takes WIDTHxHEIGHT (64 to 8192), got \"" + v + "\"";
         return false;
     }},
    {"--assets", "DIR", "assets folder (default: this repository's `assets/`)", false,
     [](Options& o, const std::string& v, std::string&) {
         o.assets = v;
         return true;
     }},
    {"--frame-times", "FILE",
     "headless: at the end, the wall-clock milliseconds of every frame (bot and world step), one "
     "a line",
     false,
     [](Options& o, const std::string& v, std::string&) {
         o.frameTimes = v;
         return true;
     }},
    {"--command", "OBJ:NAME",
     "(edit) run an editor command of a component of the object at that path; may repeat", true,
     [](Options& o, const std::string& v, std::string& error) {
         // back() and front() need a non-empty string, which the parser ensures by refusing empty
         // values before it calls apply. "Ground:Generate" passes; "Ground", "Ground:" and
         // ":Generate" do not.
         if (v.find(':') == std::string::npos || v.back() == ':' || v.front() == ':') {
             error = "option --command takes OBJECT:COMMAND, got \"" + v + "\"";
             return false;
         }
         o.commands.push_back(v);
         return true;
     }},
    {"--save", "", "(edit) save the scene after the commands (only when all of them succeed)", true,
     [](Options& o, const std::string&, std::string&) {
         o.save = true;
         return true;
     }},
    {"--save-as", "NAME",
     "(edit) after the commands, save the scene as a new level NAME beside it, listed in the "
     "build after it (only when all of them succeed)",
     true,
     [](Options& o, const std::string& v, std::string&) {
         o.saveAs = v;
         return true;
     }},
    {"--template", "PATH",
     "(edit) edit a template file (`templates/dotbattle/arena/Board.json`) instead of a scene; "
     "saving writes the template, which every scene placing it then shows",
     true,
     [](Options& o, const std::string& v, std::string&) {
         o.editTemplate = v;
         return true;
     }},
    {"--select", "OBJECT", "(edit) the object selected when the editor opens", true,
     [](Options& o, const std::string& v, std::string&) {
         o.select = v;
         return true;
     }},
    {"--help", "", "print the commands and options (this list; also `-h`)", false,
     [](Options& o, const std::string&, std::string&) {
         o.help = true;
         return true;
     }},
};
} // namespace

// The table is filled during static initialisation, so code in another source file that runs
// before main must not rely on it. Afterwards it never changes, and the reference holds until the
// program ends.
const std::vector<OptionInfo>& OptionTable() {
    return kOptions;
}

std::string OptionTableMarkdown() {
    std::ostringstream out;
    out << "| option | meaning |\n|---|---|\n";
    for (const OptionInfo& o : kOptions) {
        std::string value;
        // A bare | would end the table cell, so NAME|INDEX becomes NAME\|INDEX. The help text is
        // written unescaped, code marks included, so it must not contain a | itself.
        for (char c : o.value)
            value += c == '|' ? std::string("\\|") : std::string(1, c);
        out << "| `" << o.name << (value.empty() ? "" : " ") << value << "` | " << o.help << " |\n";
    }
    return out.str();
}

// Pads each option's name and value to a fixed column, then adds the help words one by one,
// starting a new indented line when the next word would pass width.
std::string OptionTableHelp(std::size_t width) {
    constexpr std::size_t kColumn = 23; // where every option's text starts
    std::ostringstream out;
    for (const OptionInfo& o : kOptions) {
        std::string line = "  " + std::string(o.name);
        if (!o.value.empty()) line += " " + std::string(o.value);
        // "  --game ID" is 11 characters and gets 12 spaces. From 22 characters on, the one-space
        // minimum applies: 22 still ends exactly at the column, 23 overshoots it.
        line += std::string(line.size() + 1 < kColumn ? kColumn - line.size() : 1, ' ');
        // "  --screenshot FILE.png" comes to 24 characters with its space, so it takes a line of
        // its own, without the trailing blank, and its text starts on the next.
        if (line.size() > kColumn) {
            out << line.substr(0, line.find_last_not_of(' ') + 1) << "\n";
            line = std::string(kColumn, ' ');
        }
        std::istringstream words(Plain(o.help));
        std::string word;
        bool first = true;
        while (words >> word) {
            // The 1 is the joining space: at width 100 a line of 94 still takes a 5-letter word
            // but not a 6-letter one. The first word skips the test, so one too long for the width
            // is printed overlong, with no blank line before it.
            if (!first && line.size() + 1 + word.size() > width) {
                out << line << "\n";
                line = std::string(kColumn, ' ');
                first = true;
            }
            line += (first ? "" : " ") + word;
            first = false;
        }
        out << line << "\n";
    }
    return out.str();
}

} // namespace pa::app
