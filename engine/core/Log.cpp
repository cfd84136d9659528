#include "engine/core/Log.h"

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
        std::fprintf(m_sink, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        if (m_ownsSink) std::fflush(m_sink);
    }
    if (m_capture) m_lines.push_back({level, std::string(text)});
}

void Log::CloseFile() {
    if (m_ownsSink && m_sink) std::fclose(m_sink);
    m_ownsSink = false;
    m_sink = nullptr;
}

void Log::ToStderr() {
    CloseFile();
    m_sink = stderr;
}

bool Log::ToFile(const std::string& path, bool append) {
    // Truncate first, then write in append mode either way: another log appending to the same
    // file (the next world of the program) must never have its lines written over.
    if (!append) {
        std::FILE* t = std::fopen(path.c_str(), "w");
        if (!t) return false;
        std::fclose(t);
    }
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    CloseFile();
    m_sink = f;
    m_ownsSink = true;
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
