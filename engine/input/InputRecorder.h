#pragma once

#include "engine/core/WorldService.h"
#include "engine/input/InputScript.h"

#include <cstdio>
#include <string>

namespace pa {

/// Records every event Input applies, with its frame, as an input script that replays the same
/// run. With a file open, lines are written as they come and flushed at the end of every frame,
/// so a run that stops early still leaves its script. The program's `--record FILE` uses it.
class InputRecorder : public WorldService {
public:
    /// Starts recording at once (in memory); Open also writes a file.
    explicit InputRecorder(World& world);
    ~InputRecorder() override;

    /// Starts writing to path (truncating it); throws InputScriptError when it cannot be opened
    /// or written. A write that fails later is logged and ends the file (not the recording).
    void Open(const std::string& path);
    /// Flushes and closes the file (the recording in memory stays).
    void Close();
    /// What has been recorded so far.
    const InputScript& script() const { return m_script; }

    /// Flushes the file once a frame.
    void OnEndOfFrame() override;

private:
    void Record(const InputEvent& event);

    InputScript m_script;
    std::FILE* m_file = nullptr;
    std::string m_path;
};

} // namespace pa
