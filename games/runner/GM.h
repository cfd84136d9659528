#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/visual/Material.h"
#include "games/runner/RunRating.h"

#include <vector>

namespace Loomrun {

class CamController;
class Gate;
class Machine;
class Player;
class UiController;

/// The stamp runner's manager: reads the steering, chooses what a gate under the runner does,
/// keeps the machine window, mirrors placed objects onto the display character, redirects to the
/// saved scene and runs the finish that hands the cloth over.
class GM : public pa::Component {
public:
    /// Seconds after the hand-over at which the HUD shows the win.
    static constexpr int kResultDelay = 3;
    /// The display character's skinned part (counted from 0) that wears the runner's material.
    static constexpr std::size_t kWornSkinnedPart = 3;

    static void Describe(pa::TypeBuilder<GM>& t);

    /// Opens the saved scene instead of this one, outside test mode.
    void Awake() override;
    /// Subscribes the handlers, in their order.
    void OnEnable() override;
    /// Unsubscribes the handlers, in the same order.
    void OnDisable() override;
    /// Puts the display character in its idle pose (not in the holder variant).
    void Start() override;
    /// Reads the steering while the run is on.
    void Update() override;

    /// Steers by the first finger's horizontal travel since the last frame.
    void MoveWithTouch();
    /// Steers by A and D held.
    void MoveWithKeyboard();
    /// Starts the run.
    void OnGameStartBtnClick();
    /// Lets the gate act: object gates inside the machine window, logo gates outside it.
    void OnPlayerEnterGate(Gate* gate);
    /// Mirrors a placed object, faded out, onto the display character's matching slot.
    void OnGateSpawnObj(int clothSpawnIndex, pa::TemplateRef spawnObj);
    /// Opens the machine window and counts the crossing, unless the window is open already.
    void OnCrossMachine(Machine* machine);
    /// Closes the machine window.
    void CrossMachineTime();
    /// Runs the finish sequence.
    void OnPlayerEnterFinish();
    /// The share of the open machine window still to run, 1 to 0 (0 while it is closed).
    float WindowLeft() const;
    /// The run so far: machines crossed in their window and the cloth's filled slots.
    RunSummary Summary() const;
    /// Always true: no outcome depends on it.
    bool CheckResult() const { return true; }

    bool m_isTestMode = false;
    bool m_isquamtoout = false;
    pa::Ref<Player> m_player;
    pa::Ref<pa::SceneObject> m_character;
    pa::Ref<pa::SceneObject> m_finishCharacterHolder;
    pa::Ref<pa::SceneObject> m_finishFX;
    pa::Ref<UiController> m_ui;
    pa::Ref<CamController> m_cam;
    std::vector<pa::Ref<pa::SceneObject>> m_characterStampPoses =
        std::vector<pa::Ref<pa::SceneObject>>(9);
    std::vector<pa::Ref<Machine>> m_correctMachines;
    int m_crossMachineTime = 2;
    pa::AssetRef<pa::Material> m_playerMat;
    bool m_isGameStarted = false;
    int m_correctCrossCount = 0;
    int m_wrongCrossCount = 0;
    pa::Vec3 startTouchPos{0.0f};
    bool m_isCrossMachine = false;

private:
    float m_windowClosesAt = 0.0f; // game time at which the open window closes
    void LightObjectGates(bool lit);
    void FlyRunnerToCharacter();
    void HandOver();
};

} // namespace Loomrun
