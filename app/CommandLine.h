#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pa::app {

/// What the command line asked for.
struct Options {
    bool help = false;
    bool validate = false;
    bool edit = false;                 // `arcade edit`: the level editor
    std::vector<std::string> commands; // edit: OBJECT:COMMAND steps to run headless
    bool save = false;                 // edit: save the scene after the commands
    std::string saveAs;                // edit: save the scene as this new level after them
    std::string editTemplate;          // edit: a template file to edit instead of a scene
    std::string select;                // edit: object selected at start (path of names)
    bool headless = false;
    std::string game;  // build id, empty: the hub
    std::string scene; // name or build index, empty: index 0
    std::optional<float> seconds;
    std::uint64_t seed = 1;
    std::string prefs;  // store file; empty: the user's data directory (":memory:" for none)
    std::string log;    // file, "-" for stderr; empty: stderr in a window, nowhere headless
    std::string dump;   // JSON file of the final world
    std::string input;  // input script to play
    std::string record; // input script to write
    bool bot = false;
    std::string screenshot;  // PNG file
    std::optional<float> at; // game time of the screenshot
    std::string assets;      // assets folder
    bool appendLog = false;  // set by the program for builds opened after the first
    std::string memoryStore; // set by the program: in-memory store its builds share
    // How long the end of a run waits for progress writes queued behind another program's lock.
    std::chrono::milliseconds saveWait{5000};
    std::string frameTimes; // file of each headless frame's milliseconds
    int width = 540;
    int height = 960;
    int fps = 60; // the most frames a window draws a second where vsync does not pace it; 0: no cap
};

/// Parses argv; on a bad command line returns nothing and sets error to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string HelpText();

} // namespace pa::app
