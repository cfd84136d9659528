#pragma once

#include "engine/core/Component.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/Pose.h"

#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// Runs an animation state machine on its object: parameters are set by the game (SetTrigger,
/// SetBool), states switch on them, and the current state's clip time advances every frame after
/// Update (in the tween phase) while the animator is enabled. Clip events call methods by name
/// on the components of the object. The state's movement is drawn as a pose (pose()); the
/// animator never moves transforms. A disabled animator holds its pose.
class Animator : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<Animator>& t);

    /// Enters the controller's default state.
    void Awake() override;
    /// Joins the world's animator system, which advances it every frame.
    void OnEnable() override;
    /// Leaves the animator system; the state and pose are kept.
    void OnDisable() override;

    /// Sets a trigger; it stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    /// Clears a trigger.
    void ResetTrigger(std::string_view name);
    /// Whether a trigger is set.
    bool IsTriggerSet(std::string_view name);
    /// Sets a boolean parameter.
    void SetBool(std::string_view name, bool value);
    /// Reads a boolean parameter (false when there is none).
    bool GetBool(std::string_view name);
    /// Switches to a state at the start of its clip.
    void Play(std::string_view state);

    /// Takes transitions that hold, then advances the clip by dt seconds, firing its events.
    void Advance(float dt);

    /// Name of the current state (empty without a usable controller).
    std::string_view currentState() const;
    /// Seconds into the current state (counting every cycle of a looping clip).
    float stateTime() const { return static_cast<float>(m_time); }
    /// Cycles of the current clip played (1.5: half way through the second cycle).
    float normalizedTime() const;
    /// The draw-time posture of the current moment.
    Pose pose() const;

    /// The state machine played.
    AnimatorController* controller() const { return m_controller.get(); }
    /// Plays another state machine, from its default state.
    void SetController(AssetRef<AnimatorController> controller);
    /// Playback speed (1: as authored).
    float speed() const { return m_speed; }
    /// Sets the playback speed.
    void SetSpeed(float speed) { m_speed = speed; }

private:
    bool Bind();
    int Parameter(std::string_view name, AnimatorController::ParameterKind kind);
    void Enter(int state);
    bool TakeTransition();
    void FireEvents(const AnimatorController::State& state, double from, double to);
    void Warn(const std::string& message);

    AssetRef<AnimatorController> m_controller;
    float m_speed = 1.0f;

    AnimatorController* m_bound = nullptr;
    bool m_bindFailed = false;
    int m_state = -1;
    double m_time = 0.0;
    double m_lastTime = 0.0;    // m_time before the last advance
    std::vector<bool> m_values; // per parameter: trigger set / boolean value
    std::vector<std::string> m_warned;
};

} // namespace pa
