#include "games/shell/PauseMenu.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/common/AppRequests.h"
#include "games/common/Hud.h"

void PauseMenu::Describe(pa::TypeBuilder<PauseMenu>& t) {
    t.Group("UI").Field("pauseButton", &PauseMenu::pauseButton).Field("panel", &PauseMenu::panel);
    t.Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("Restart", &PauseMenu::Restart)
        .Method("Home", &PauseMenu::Home);
}

void PauseMenu::Awake() {
    // The menu has to keep running in the world it pauses, so that Resume and Home can still be
    // reached.
    world().KeepRunningWhilePaused(object());
    pa::games::SetShown(panel, false);
    pa::games::SetShown(pauseButton, true);
}

void PauseMenu::OnDisable() {
    // Lifts only a pause made by this menu, so disabling it does not leave the world stopped.
    if (m_paused) world().SetPaused(false);
    m_paused = false;
}

void PauseMenu::Pause() {
    if (m_paused) return;
    world().SetPaused(true);
    Show(true);
}

void PauseMenu::Resume() {
    if (!m_paused) return;
    world().SetPaused(false);
    Show(false);
}

void PauseMenu::Restart() {
    // The world stays paused until the scene goes; the menu leaving with it ends the pause.
    pa::games::ReloadActiveScene(world());
}

void PauseMenu::Home() {
    // The world stays still until the program swaps it for the hub's.
    world().Service<pa::games::AppRequests>().Home();
}

void PauseMenu::Show(bool paused) {
    m_paused = paused;
    pa::games::SetShown(panel, paused);
    pa::games::SetShown(pauseButton, !paused);
}
