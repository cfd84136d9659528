#pragma once

namespace pa {
class Platform;
}

namespace pa::app {

struct Options;

/// `arcade edit --game ID [--scene S]`: the level editor in a window; with --screenshot it draws
/// a few frames, writes the window's picture and exits. Returns the exit code (1 when the scene
/// cannot be opened or the window cannot start).
int RunEditor(const Options& options, Platform& platform);

/// `arcade edit --headless --game ID [--scene S] --command OBJECT:NAME... [--save]`: runs editor
/// commands on the scene without a window, in order, then saves when asked. Every refused step
/// is printed; the exit code is 1 if one was refused.
int RunEditHeadless(const Options& options);

} // namespace pa::app
