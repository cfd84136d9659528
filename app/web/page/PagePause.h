#pragma once

namespace pa::app {

class WindowedLoop;

/// Pauses the game when the page is hidden (another tab, the phone's home screen, its lock), so a
/// player who comes back finds the pause panel, not a game that ran on or a lost life: on every
/// hide the running game's pause menus open. `loop` is the page's loop, which lives as long as
/// the page.
void PauseWhenHidden(WindowedLoop& loop);

} // namespace pa::app
