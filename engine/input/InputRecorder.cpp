/*
 * Listens to the events Input applies, keeps each in a script in memory under the current frame
 * number and, while a file is open, appends the same line there. Open first writes out what was
 * recorded before it, so the file does not depend on when it was opened. OnEndOfFrame flushes and
 * is where later write failures surface.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <cerrno>
#include <cstring>

namespace pa {

InputRecorder::InputRecorder(World& world) : WorldService(world) {
    world.Service<Input>().SetObserver([this](const InputEvent& e) { Record(e); });
}

InputRecorder::~InputRecorder() {
    // Input may already be gone while the world is torn down: only the file is ours to close.
    Close();
}

void InputRecorder::Open(const std::string& path) {
    Close();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file)
        throw InputScriptError(path + ": cannot open for writing: " + std::strerror(errno));
    m_path = path;
    std::fputs(m_script.Write().c_str(), m_file);
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) {
        // Taken before Close, whose fclose may change errno.
        const std::string reason = std::strerror(errno);
        Close();
        throw InputScriptError(path + ": cannot write: " + reason);
    }
}

void InputRecorder::Close() {
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
}

void InputRecorder::Record(const InputEvent& event) {
    const std::int64_t frame = world().time().frameCount;
    m_script.AddAtFrame(frame, event);
    if (m_file) {
        const std::string line =
            "frame " + std::to_string(frame) + " " + InputScript::FormatEvent(event) + "\n";
        std::fputs(line.c_str(), m_file);
    }
}

void InputRecorder::OnEndOfFrame() {
    if (!m_file) return;
    // The error flag of a stream stays set, so a failed fputs in Record is noticed here too.
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) {
        world().log().Error(m_path + ": cannot write the recording: " + std::strerror(errno) +
                            "; the file stops here");
        Close();
    }
}

} // namespace pa
