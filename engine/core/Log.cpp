#include "engine/core/Log.h"

#include <sys/file.h>
#include <unistd.h>

namespace pa {

Log::Log() = default;

Log::~Log() {
    CloseFile();
}

void Log::Write(Level level, std::string_view text) {
    if (m_sink) {
        const char* prefix = level == Level::Error     ? "error: "
                             : level == Level::Warning ? "warning: "
                                                       : "";
        // One write a line: lines of programs appending to one file never interleave within.
        const bool written = std::fprintf(m_sink, "%s%s%.*s\n", m_mark.c_str(), prefix,
                                          static_cast<int>(text.size()), text.data()) >= 0;
        if (m_ownsSink && (std::fflush(m_sink) != 0 || !written) && !m_failed) {
            m_failed = true;
            std::fprintf(stderr, "arcade: cannot write the log file %s\n", m_path.c_str());
        }
    }
    if (m_capture) m_lines.push_back({level, std::string(text)});
}

void Log::CloseFile() {
    if (m_ownsSink && m_sink) std::fclose(m_sink); // closing drops the file's lock too
    m_ownsSink = false;
    m_sink = nullptr;
    m_mark.clear();
}

void Log::ToStderr() {
    CloseFile();
    m_sink = stderr;
}

bool Log::ToFile(const std::string& path, bool append) {
    // Always appended to: another log writing the same file (the next world of this program,
    // another program) never has its lines written over.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    const int fd = ::fileno(f);
    // An exclusive lock is granted only while no other log holds the file: only then is the old
    // run's text cleared. The lock then becomes the shared one every writer holds.
    if (!append && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) != 0) {
        std::fclose(f);
        return false;
    }
    ::flock(fd, LOCK_SH | LOCK_NB);
    CloseFile();
    m_sink = f;
    m_ownsSink = true;
    m_mark = "[" + std::to_string(::getpid()) + "] ";
    m_path = path;
    m_failed = false;
    return true;
}

void Log::ToNothing() {
    CloseFile();
}

bool Log::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int Log::Count(std::string_view text) const {
    int n = 0;
    for (const Line& line : m_lines) {
        if (line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

} // namespace pa
