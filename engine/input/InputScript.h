#pragma once

// Input scripts: timed input events in a small text file, for headless runs, tests and bots.
//
// One event a line; blank lines are skipped and '#' starts a comment that runs to the end of the
// line. Every event line starts with when it happens, then what happens:
//
//     frame N   ...      in frame N of the run (the first frame is 1)
//     at S      ...      in the first frame whose game time reaches S seconds
//
//     key down NAME                 key NAME goes down (Space, Enter, Escape, Left, Right, Up,
//     key up NAME                   Down, A, D, S, W, R, F3, F4, F11, Tab, Backspace)
//     pointer move X Y              the mouse moves to pixel (X, Y), origin bottom left, y up
//     pointer down X Y [BUTTON]     the mouse moves to (X, Y) and a button goes down
//     pointer up X Y [BUTTON]       ... and goes up (BUTTON 0 primary (default), 1, 2)
//     touch down ID X Y             finger ID touches the screen at (X, Y)
//     touch move ID X Y             finger ID moves to (X, Y)
//     touch up ID X Y               finger ID is lifted at (X, Y)
//     touch cancel ID X Y           the system takes finger ID away
//     resize W H                    the screen becomes W x H pixels
//     quit                          the window is closed
//
// Events are fed in file order: a line waits until its time has come and holds back the lines
// after it, so times should not go backwards (within one unit this is an error).
//
// Example:
//
//     # Tap the middle of a 540 x 960 screen, then hold Space for half a second.
//     frame 30  pointer down 270 480
//     frame 31  pointer up 270 480
//     at 2.0    key down Space
//     at 2.5    key up Space

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// A script that cannot be read: the message names the file and the line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A list of timed input events read from or written to the text format described above.
class InputScript {
public:
    /// When an entry is due: a frame number or a time in seconds.
    struct When {
        enum class Unit : std::uint8_t { Frame, Seconds };
        Unit unit = Unit::Frame;
        std::int64_t frame = 1;
        double seconds = 0.0;
    };
    /// One event with its time and the line it came from (0 for entries added in code).
    struct Entry {
        When when;
        InputEvent event;
        int line = 0;
    };

    /// Reads a script file; throws InputScriptError naming the file and line of a fault.
    static InputScript Load(const std::string& path);
    /// Reads a script from text; name stands for the file in error messages.
    static InputScript Parse(std::string_view text, const std::string& name);

    /// Appends an event due in frame.
    void AddAtFrame(std::int64_t frame, const InputEvent& event);
    /// Appends an event due once game time reaches seconds.
    void AddAtTime(double seconds, const InputEvent& event);

    /// The entries in file order.
    const std::vector<Entry>& entries() const { return m_entries; }
    /// The script as text in the file format (one line an entry).
    std::string Write() const;
    /// Writes the script to a file; throws InputScriptError when it cannot be written.
    void Save(const std::string& path) const;

    /// One event in the file format, without its time ("key down Space").
    static std::string FormatEvent(const InputEvent& event);

private:
    std::vector<Entry> m_entries;
};

} // namespace pa
