#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pa::app {

namespace {
// A run of this many seconds at 60 frames a second still counts its frames in an int; beyond it
// (or at "inf") the frame count would overflow and the run would end at once or never.
constexpr float kMaxSeconds = 1.0e7f;
// No display shows more; beyond it a cap is as good as none.
constexpr std::uint64_t kMaxFps = 1000;

bool ParseFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out) && out >= 0.0f && out <= kMaxSeconds;
    } catch (...) {
        return false;
    }
}
bool ParseUnsigned(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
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
} // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "validate" && i == 0) {
            o.validate = true;
        } else if (a == "edit" && i == 0) {
            o.edit = true;
        } else if (a == "--command" && o.edit) {
            if (!value(v)) return std::nullopt;
            if (v.find(':') == std::string::npos || v.back() == ':' || v.front() == ':') {
                error = "option --command takes OBJECT:COMMAND, got \"" + v + "\"";
                return std::nullopt;
            }
            o.commands.push_back(v);
        } else if (a == "--save" && o.edit) {
            o.save = true;
        } else if (a == "--select" && o.edit) {
            if (!value(o.select)) return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--game") {
            if (!value(o.game)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--seconds" || a == "--at") {
            if (!value(v)) return std::nullopt;
            float f = 0.0f;
            if (!ParseFloat(v, f)) {
                error =
                    "option " + a + " takes a number of seconds (0 to 10000000), got \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--seconds" ? o.seconds : o.at) = f;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseUnsigned(v, o.seed)) {
                error = "option --seed takes a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "option --size takes WIDTHxHEIGHT (64 to 8192), got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            std::uint64_t fps = 0;
            if (!ParseUnsigned(v, fps) || fps > kMaxFps) {
                error = "option --fps takes a whole number of frames a second (0 to " +
                        std::to_string(kMaxFps) + "), got \"" + v + "\"";
                return std::nullopt;
            }
            o.fps = static_cast<int>(fps);
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.log)) return std::nullopt;
        } else if (a == "--dump") {
            if (!value(o.dump)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.input)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (o.edit) {
        if (o.game.empty()) {
            error = "edit needs --game ID";
            return std::nullopt;
        }
        if ((!o.commands.empty() || o.save) && !o.headless) {
            error = "--command and --save run headless: add --headless";
            return std::nullopt;
        }
        if (!o.screenshot.empty() && !o.at) o.at = 0.0f;
        return o;
    }
    if (!o.screenshot.empty() && o.game.empty()) o.game = "hub";
    if (o.headless && o.game.empty() && !o.validate) {
        error = "--headless needs --game ID";
        return std::nullopt;
    }
    if (o.headless && !o.seconds && o.screenshot.empty()) {
        error = "--headless needs --seconds S";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && !o.at) o.at = 0.0f;
    return o;
}

std::string HelpText() {
    return R"(arcade: a collection of small 3D arcade games.

Usage:
  arcade                              open the hub and pick a game
  arcade --game ID                    start a game's build at its first scene
  arcade --headless --game ID --seconds S [options]
                                      run a build without a window for S seconds of game time
                                      at a fixed 1/60 s frame, then exit 0 (1 if a scene
                                      failed to load)
  arcade validate                     load every build, scene, template and asset under assets/
                                      and list each error; exit 1 if there is one
  arcade edit --game ID [--scene NAME|INDEX] [--select OBJECT] [--screenshot FILE]
                                      open the scene in the level editor (paused, free camera,
                                      scene tree, inspector, commands, undo, Ctrl+S saves, F5
                                      plays); --screenshot writes the editor's window and exits
  arcade edit --headless --game ID [--scene S] --command OBJECT:COMMAND... [--save]
                                      run editor commands ("Ground:Generate") on the scene in
                                      order, then save it; exit 1 if one is refused

Options:
  --game ID            build to run (a file assets/builds/ID.json)
  --scene NAME|INDEX   scene of the build to open and play instead of the one its saved level
                       leads to, whatever the store holds
  --headless           no window, no sound; fixed frame time
  --seconds S          game time to run (headless)
  --seed N             seed of the random source (default 1): the same command gives the same run
  --prefs PATH         preference store file (default: the user's data directory in a window,
                       nothing kept headless; ":memory:" keeps nothing); in a window the
                       ball shooter's record of played games goes beside it, analytics.jsonl
  --log FILE|-         write the diagnostic log to FILE or to stderr (-) (default: arcade.log
                       beside the preference store in a window, nothing headless); each line
                       of a file names the process, and programs sharing one never clear it
  --dump FILE.json     at the end (headless or when the window closes), write every object with
                       its components and fields
  --input FILE         play an input script (see docs/input-scripts.md)
  --record FILE        in a window, write the play as an input script (it replays headless
                       frame for frame: the window steps the world at the same fixed 1/60 s)
  --fps N              in a window, draw at most N frames a second where vsync does not pace
                       the drawing (default 60; 0: no cap); the game steps at 1/60 s regardless
  --bot                let the game's bot play through input alone
  --screenshot FILE    render the world at game time --at into a PNG and exit
  --at S               game time of the screenshot (default 0)
  --size WxH           window or screenshot size in pixels (default 540x960)
  --assets DIR         assets folder (default: the project's assets/)
  --frame-times FILE   headless: at the end, write the wall-clock milliseconds of every frame
                       (bot and world step), one a line
  --command OBJ:NAME   (edit) an editor command of a component on the object at that path
  --save               (edit) save the scene after the commands
  --select OBJECT      (edit) the object selected when the editor opens
  --help               this text

Unknown options, a missing game or scene: a one-line error and exit 2.
A headless run whose progress cannot be saved because another program keeps the store locked
for 5 s after the run says so in one line and exits 1.
In a window: Esc goes back to the hub (or asks to quit in it), F11 switches full screen, F3 shows
frame times and F4 the inspector of the running scenes' objects.
In the editor: right drag orbits, middle drag pans, the wheel zooms, a click selects; Ctrl+Z
undoes, Ctrl+Y redoes, Ctrl+S saves, Ctrl+D duplicates, Del deletes, F5 plays and stops.
)";
}

} // namespace pa::app
