/*
 * Turns the run's events into action around one shared switch, the machine window. OnCrossMachine
 * opens the window and schedules CrossMachineTime to close it; while it is open OnPlayerEnterGate
 * lets object gates act, and while it is closed, logo gates. An object placed by a gate comes back
 * through OnGateSpawnObj and is mirrored onto the display character, invisible until the finish.
 * Update reports the window to the HUD every frame but steers only after the start button has been
 * clicked.
 */
#include "games/runner/GM.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Animator.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/common/Progress.h"
#include "games/runner/CamController.h"
#include "games/runner/FinishLine.h"
#include "games/runner/Gate.h"
#include "games/runner/Machine.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"

#include <algorithm>

namespace Loomrun {

namespace {
constexpr float kKeySteer = 20.0f;
constexpr float kMirrorFadeSeconds = 0.1f;
} // namespace

// OnCrossMachine schedules and cancels CrossMachineTime by the same string that is registered
// here, so the names must change together.
void GM::Describe(pa::TypeBuilder<GM>& t) {
    t.Group("Level Props")
        .Field("m_isTestMode", &GM::m_isTestMode)
        .Field("m_isquamtoout", &GM::m_isquamtoout)
        .Field("m_player", &GM::m_player)
        .Required()
        .Field("m_character", &GM::m_character)
        .Required()
        .Check(
            [](const GM& gm) {
                // HandOver picks the part by index from this same list, so the count has to exceed
                // the index: 3 needs four parts. An empty reference passes, as Required deals with
                // it.
                const pa::SceneObject* c = gm.m_character.get();
                return !c || c->GetComponentsInChildren<pa::SkinnedMeshRenderer>(true).size() >
                                 kWornSkinnedPart;
            },
            "the display character needs at least four skinned parts (the fourth wears the "
            "runner's material)")
        .Field("m_finishCharacterHolder", &GM::m_finishCharacterHolder)
        .Check([](const GM& gm) { return !gm.m_isquamtoout || bool(gm.m_finishCharacterHolder); },
               "the holder variant needs the holder")
        .Field("m_finishFX", &GM::m_finishFX)
        .Field("m_ui", &GM::m_ui)
        .Required()
        .Field("m_cam", &GM::m_cam)
        .Required()
        .Field("m_characterStampPoses", &GM::m_characterStampPoses)
        .Check(
            [](const GM& gm) {
                return gm.m_characterStampPoses.size() >=
                       static_cast<std::size_t>(Player::kSlotCount);
            },
            "needs a slot for each of the runner's nine slots")
        .Field("m_correctMachines", &GM::m_correctMachines)
        .Field("m_crossMachineTime", &GM::m_crossMachineTime)
        .Field("m_playerMat", &GM::m_playerMat)
        .Required()
        .Group("State")
        .Field("m_isGameStarted", &GM::m_isGameStarted)
        .Field("m_correctCrossCount", &GM::m_correctCrossCount)
        .Field("m_wrongCrossCount", &GM::m_wrongCrossCount)
        .Field("startTouchPos", &GM::startTouchPos)
        .Field("m_isCrossMachine", &GM::m_isCrossMachine)
        .Method("CrossMachineTime", &GM::CrossMachineTime);
}

void GM::Awake() {
    if (m_isTestMode) return;
    auto& scenes = world().Service<pa::SceneManager>();
    // A scene the caller chose to play (--scene) is played, whatever scene the store names.
    if (scenes.activeIsChosen()) return;
    // Loading only on a different name matters: the saved scene has a manager too, and would
    // otherwise load itself again and again.
    if (Progress(world()).SceneName() != scenes.activeName())
        scenes.LoadScene(Progress(world()).SceneName());
}

// The gate, machine and finish events belong to their classes, so they are heard from every
// instance; the start click belongs to one HUD and needs m_ui. Each subscription needs its
// counterpart in OnDisable.
void GM::OnEnable() {
    FinishLine::OnPlayerEnterFinish.Subscribe(this, &GM::OnPlayerEnterFinish);
    Gate::OnPlayerEnterGate.Subscribe(this, &GM::OnPlayerEnterGate);
    Gate::OnGateSpawnObj.Subscribe(this, &GM::OnGateSpawnObj);
    Machine::OnCrossMachine.Subscribe(this, &GM::OnCrossMachine);
    if (m_ui) m_ui->OnGameStartBtnClick.Subscribe(this, &GM::OnGameStartBtnClick);
}

void GM::OnDisable() {
    FinishLine::OnPlayerEnterFinish.Unsubscribe(this, &GM::OnPlayerEnterFinish);
    Gate::OnPlayerEnterGate.Unsubscribe(this, &GM::OnPlayerEnterGate);
    Gate::OnGateSpawnObj.Unsubscribe(this, &GM::OnGateSpawnObj);
    Machine::OnCrossMachine.Unsubscribe(this, &GM::OnCrossMachine);
    if (m_ui) m_ui->OnGameStartBtnClick.Unsubscribe(this, &GM::OnGameStartBtnClick);
}

// The holder variant gets its idle pose only in OnPlayerEnterFinish.
void GM::Start() {
    if (m_isquamtoout || !m_character) return;
    if (auto* animator = m_character->GetComponent<pa::Animator>()) animator->SetBool("Idle", true);
}

void GM::Update() {
    if (m_ui) m_ui->ShowMachineWindow(WindowLeft());
    if (!m_isGameStarted) return;
    MoveWithTouch();
    MoveWithKeyboard();
}

// SetPosition receives a step, not a place. The stored position moves along with the finger, so
// touches at x 100, 112 and 115 pass 12 and then 3. Began only stores the position, so putting a
// finger down elsewhere does not jerk the runner.
void GM::MoveWithTouch() {
    const pa::Input& input = world().Service<pa::Input>();
    if (input.touchCount() == 0) return;
    const pa::Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
    case pa::TouchPhase::Began:
        startTouchPos = {touch.position.x, touch.position.y, 0.0f};
        break;
    case pa::TouchPhase::Moved:
    case pa::TouchPhase::Stationary: {
        const float dx = touch.position.x - startTouchPos.x;
        if (dx != 0.0f && m_player) m_player->SetPosition({dx, 0.0f, 0.0f});
        startTouchPos = {touch.position.x, touch.position.y, 0.0f};
        break;
    }
    case pa::TouchPhase::Ended:
    case pa::TouchPhase::Canceled:
        break;
    }
}

// Each held key passes a fixed step every frame, on the same scale as the finger's travel. With
// both held, both calls are made, A's first.
void GM::MoveWithKeyboard() {
    const pa::Input& input = world().Service<pa::Input>();
    if (!m_player) return;
    if (input.GetKey(pa::Key::A)) m_player->SetPosition({-kKeySteer, 0.0f, 0.0f});
    if (input.GetKey(pa::Key::D)) m_player->SetPosition({kKeySteer, 0.0f, 0.0f});
}

void GM::OnGameStartBtnClick() {
    m_isGameStarted = true;
    if (m_player) m_player->SetIsActive(true);
    if (m_isTestMode && m_ui) m_ui->HideAll();
}

// A gate of the wrong kind for the moment is not called at all, so its active flag is not used up
// and it can still act on a later entry.
void GM::OnPlayerEnterGate(Gate* gate) {
    if (!gate) return;
    if (m_isCrossMachine) {
        if (gate->Type == Gate::TYPE::StampObj) gate->StampObjAtPos(m_player.get());
    } else if (gate->Type == Gate::TYPE::StampLogo) {
        gate->StampAtPos(m_player.get());
    }
}

// The index is the runner's slot number; the display character's slots must therefore be listed in
// the same order as the runner's.
void GM::OnGateSpawnObj(int clothSpawnIndex, pa::TemplateRef spawnObj) {
    if (clothSpawnIndex < 0 || clothSpawnIndex >= static_cast<int>(m_characterStampPoses.size())) {
        world().log().Error("Loomrun.GM: stamp slot " + std::to_string(clothSpawnIndex) +
                            " is beyond the display character's slots; nothing mirrored");
        return;
    }
    pa::SceneObject* slot = m_characterStampPoses[static_cast<std::size_t>(clothSpawnIndex)].get();
    if (!slot || !spawnObj) return;
    pa::SceneObject& mirror =
        world().Instantiate(spawnObj, slot->transform().position(), pa::Quat(1, 0, 0, 0), slot);
    // Zero offset and identity rotation relative to the slot make the mirror follow the slot's own
    // pose, whatever world pose it was created with.
    mirror.transform().SetLocalPosition(pa::Vec3(0.0f));
    mirror.transform().SetLocalRotation(pa::Quat(1, 0, 0, 0));
    // The object may be built of several parts: each part's own material fades.
    for (pa::MeshRenderer* part : mirror.GetComponentsInChildren<pa::MeshRenderer>(true)) {
        // The tween's functions hold a checked reference, so a part destroyed during the fade is
        // neither read nor written. HandOver later sets the alpha back to 1.
        const pa::Ref<pa::MeshRenderer> r(part);
        pa::Tween::Fade(
            *part, [r] { return r ? r->material().color() : pa::Color(0.0f); },
            [r](pa::Color c) {
                if (r) r->material().SetColor(c);
            },
            0.0f, kMirrorFadeSeconds);
    }
}

// Crossing a machine while the window is open neither extends it nor counts. A machine that is not
// listed in m_correctMachines counts as wrong, but opens the window just the same.
void GM::OnCrossMachine(Machine* machine) {
    if (m_isCrossMachine) return;
    m_isCrossMachine = true;
    // A call still pending from earlier would close the new window too soon.
    CancelInvoke("CrossMachineTime");
    Invoke("CrossMachineTime", static_cast<float>(m_crossMachineTime));
    // Serves only the display in WindowLeft; the scheduled call is what closes the window.
    m_windowClosesAt = world().time().time + static_cast<float>(m_crossMachineTime);
    LightObjectGates(true);
    const bool correct =
        std::any_of(m_correctMachines.begin(), m_correctMachines.end(),
                    [machine](const pa::Ref<Machine>& m) { return m.get() == machine; });
    ++(correct ? m_correctCrossCount : m_wrongCrossCount);
}

void GM::CrossMachineTime() {
    m_isCrossMachine = false;
    LightObjectGates(false);
}

// Logo gates keep their look; only the gates that the window enables are changed.
void GM::LightObjectGates(bool lit) {
    for (Gate* gate : world().FindAll<Gate>()) {
        if (gate->Type == Gate::TYPE::StampObj) gate->SetLit(lit);
    }
}

// With a window of 2 s closing at time 12, time 11.5 gives 0.5 / 2 = 0.25. The clamp covers a
// frame in which the time is up but the closing call has not yet run, and the early return avoids
// dividing by zero.
float GM::WindowLeft() const {
    if (!m_isCrossMachine || m_crossMachineTime <= 0) return 0.0f;
    const float left = m_windowClosesAt - world().time().time;
    return std::clamp(left / static_cast<float>(m_crossMachineTime), 0.0f, 1.0f);
}

RunSummary GM::Summary() const {
    RunSummary run;
    run.correctCrossings = m_correctCrossCount;
    // This is the number of machines that could be crossed correctly, to set against the crossings
    // made.
    run.correctMachines = static_cast<int>(m_correctMachines.size());
    run.wrongCrossings = m_wrongCrossCount;
    if (const Player* player = m_player.get()) {
        for (const pa::Ref<pa::SceneObject>& slot : player->StampLogoPoses()) {
            ++run.slots;
            // A slot is filled when it has a child, the same test by which Gate::StampObjAtPos
            // refuses an occupied slot. Unset slots still count towards the total.
            run.filledSlots += slot && slot->childCount() > 0 ? 1 : 0;
        }
    }
    return run;
}

} // namespace Loomrun
