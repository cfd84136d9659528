#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

/// The pause button every game's HUD carries (templates/shell/PauseMenu.json): a press pauses the
/// world and opens a panel with the Sound and Music switches, Resume, Restart and Home. The menu's own tree
/// keeps running while the game stands still, so the switches slide and the buttons answer.
class PauseMenu : public pa::Component {
public:
    /// The corner button that pauses; hidden while the panel is open.
    pa::Ref<pa::SceneObject> pauseButton;
    /// The panel shown while paused; a full-screen shade that takes every press.
    pa::Ref<pa::SceneObject> panel;

    /// Keeps the menu running through pauses and shows the button, not the panel.
    void Awake() override;
    /// A menu that goes away (a scene load, a retry) never leaves the world paused.
    void OnDisable() override;

    /// Pauses the world and opens the panel.
    void Pause();
    /// Closes the panel and lets the game go on from where it stopped.
    void Resume();
    /// Plays the level being played again from its scene file; nothing of the run is paid.
    void Restart();
    /// Asks the program to go back to the hub.
    void Home();
    /// True while this menu holds the world paused.
    bool isPaused() const { return m_paused; }

    static void Describe(pa::TypeBuilder<PauseMenu>& t);

private:
    void Show(bool paused);

    bool m_paused = false;
};
