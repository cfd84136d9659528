#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// Diagnostic log of one world: lines go to a sink (stderr, a file or nowhere) and, when capture
/// is on, are kept for tests to inspect.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Writes an informational line.
    void Info(std::string_view text) { Write(Level::Info, text); }
    /// Writes a warning line.
    void Warn(std::string_view text) { Write(Level::Warning, text); }
    /// Writes an error line.
    void Error(std::string_view text) { Write(Level::Error, text); }
    /// Writes a line of the given level.
    void Write(Level level, std::string_view text);

    /// Sends lines to stderr (the default).
    void ToStderr();
    /// Sends lines to a file, each marked with this process's id, starting it afresh or appending
    /// to it; false when it cannot be opened. Several running programs may write one file: each
    /// holds a shared lock on it while it writes, and a fresh start empties the file only when no
    /// other program holds one, so no program's lines are written over.
    bool ToFile(const std::string& path, bool append = false);
    /// Sends lines nowhere (capture still works).
    void ToNothing();
    /// True once a line could not be written to the log file (a full disk): said once on stderr.
    bool failed() const { return m_failed; }
    /// Keeps every line in memory from now on.
    void SetCapture(bool on) { m_capture = on; }

    /// Captured lines, oldest first.
    const std::vector<Line>& lines() const { return m_lines; }
    /// True when a captured line contains text.
    bool Contains(std::string_view text) const;
    /// Number of captured lines that contain text.
    int Count(std::string_view text) const;
    /// Forgets captured lines.
    void Clear() { m_lines.clear(); }

private:
    void CloseFile();

    std::FILE* m_sink = stderr;
    bool m_ownsSink = false;
    std::string m_mark; // "[pid] " before each line of a file
    std::string m_path; // the file's path, for the one line saying it cannot be written
    bool m_failed = false;
    bool m_capture = false;
    std::vector<Line> m_lines;
};

} // namespace pa
