/*
 * Turns the argument list into one Options value by looking each argument up in the table from
 * OptionTable() and letting that entry's apply function store the value, so a plain new option
 * needs no code here. The first argument may instead be a mode word. Once the arguments are read,
 * their combination is checked and defaults that depend on several options are filled in. Parsing
 * stops at the first error. The help text joins fixed paragraphs with a list made from the same
 * table.
 */
#include "app/CommandLine.h"

#include "app/OptionTable.h"

namespace pa::app {

// Arguments are applied left to right, so a repeated option overwrites its earlier value, unless
// its apply function appends, as that of --command does.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "validate" && i == 0) {
            o.validate = true;
            continue;
        }
        // The mode word must come first: the lookup below reads o.edit, so edit-only options are
        // known only once it is set.
        if (a == "edit" && i == 0) {
            o.edit = true;
            continue;
        }
        const std::string name = a == "-h" ? "--help" : a;
        const OptionInfo* option = nullptr;
        for (const OptionInfo& candidate : OptionTable()) {
            if (candidate.name == name && (!candidate.editOnly || o.edit)) option = &candidate;
        }
        if (!option) {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (!option->value.empty()) {
            // A following argument that starts with two dashes counts as the next option, so
            // "--game --bot" is refused instead of running a build called --bot. A single dash
            // passes, which "--log -" relies on.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
            if (value.empty()) {
                error = "option " + a + " needs a value, got an empty one";
                return std::nullopt;
            }
        }
        if (!option->apply(o, value, error)) return std::nullopt;
    }
    if (o.edit) {
        if (o.game.empty() && o.editTemplate.empty()) {
            error = "edit needs --game ID (or --template PATH)";
            return std::nullopt;
        }
        if ((!o.commands.empty() || o.save || !o.saveAs.empty()) && !o.headless) {
            error = "--command, --save and --save-as run headless: add --headless";
            return std::nullopt;
        }
        if (!o.screenshot.empty() && !o.at) o.at = 0.0f;
        return o;
    }
    // Runs before the headless check, so "--headless --screenshot a.png" passes with the hub as
    // its build.
    if (!o.screenshot.empty() && o.game.empty()) o.game = "hub";
    if (o.headless && o.game.empty() && !o.validate) {
        error = "--headless needs --game ID";
        return std::nullopt;
    }
    // A screenshot can stand in for a run length, since its time is settled just below: 0 unless
    // --at gave one.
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
              [--save-as NAME]        run editor commands ("Ground:Generate") on the scene in
                                      order, then save it (or save it as a new level NAME);
                                      exit 1 if one is refused

Options:
)" + OptionTableHelp() +
           R"(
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
