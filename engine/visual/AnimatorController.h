#pragma once

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/visual/Pose.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pa {

template <class T> class TypeBuilder;

/// An animation state machine as data: named parameters (triggers and booleans), states that
/// each play one procedural movement for a clip length (looping or not) and call methods by name
/// at set times of the clip, and transitions between states on parameters and exit times.
class AnimatorController : public Asset {
public:
    enum class ParameterKind { Trigger, Bool };

    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        static void Describe(TypeBuilder<Parameter>& t);
    };
    /// Calls `method` on the components of the animator's object when the clip passes `time`
    /// (seconds from the clip's start), once per cycle.
    struct Event {
        float time = 0.0f;
        std::string method;
        static void Describe(TypeBuilder<Event>& t);
    };
    struct State {
        std::string name;
        PoseKind pose = PoseKind::Idle;
        float length = 1.0f; ///< seconds of one cycle of the clip
        bool loop = true;
        float speed = 1.0f;
        std::vector<Event> events;
        static void Describe(TypeBuilder<State>& t);
    };
    /// Holds when a trigger is set, or when a boolean equals `value`.
    struct Condition {
        std::string parameter;
        bool value = true;
        static void Describe(TypeBuilder<Condition>& t);
    };
    /// Leaves `from` (empty or "Any": every state) for `to` once all conditions hold and, with
    /// `hasExitTime`, the clip has reached `exitTime` (a fraction of its length; below 1 it is
    /// checked in every cycle of a looping clip). Triggers it tests are used up when it is taken.
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        static void Describe(TypeBuilder<Transition>& t);
    };

    static void Describe(TypeBuilder<AnimatorController>& t);
    /// Checks the names and numbers; a broken file is a LoadError naming it.
    void OnLoaded() override;

    /// Checks and indexes the controller; false with `error` set when a name or number is wrong.
    /// Controllers built in code are compiled by the first animator that uses them.
    bool Compile(std::string& error);
    /// Whether Compile succeeded since the last change through the setters.
    bool compiled() const { return m_compiled; }

    /// Index of the state called name, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter called name, or -1.
    int FindParameter(std::string_view name) const;
    /// The state entered first.
    int defaultStateIndex() const { return m_defaultIndex; }

    /// The parameters, by index.
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    /// The states, by index.
    const std::vector<State>& states() const { return m_states; }
    /// The transitions as written.
    const std::vector<Transition>& transitions() const { return m_transitions; }

    /// Adds a parameter (for controllers built in code).
    void AddParameter(std::string name, ParameterKind kind);
    /// Adds a state; the first state added is the default unless SetDefaultState says otherwise.
    void AddState(State state);
    /// Adds a transition.
    void AddTransition(Transition transition);
    /// Names the state entered first.
    void SetDefaultState(std::string name);

    /// A transition with its names resolved to indices.
    struct CompiledTransition {
        int from = -1; ///< -1: from any state
        int to = 0;
        std::vector<std::pair<int, bool>> conditions; ///< parameter index, wanted value
        bool hasExitTime = false;
        float exitTime = 1.0f;
    };
    /// The transitions by index, those from any state first.
    const std::vector<CompiledTransition>& compiledTransitions() const {
        return m_compiledTransitions;
    }

private:
    std::vector<Parameter> m_parameters;
    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
    std::string m_defaultState;

    bool m_compiled = false;
    int m_defaultIndex = 0;
    std::vector<CompiledTransition> m_compiledTransitions;
};

/// Names of the parameter kinds in controller files.
inline std::array<std::pair<const char*, AnimatorController::ParameterKind>, 2>
DescribeEnum(AnimatorController::ParameterKind) {
    return {{{"Trigger", AnimatorController::ParameterKind::Trigger},
             {"Bool", AnimatorController::ParameterKind::Bool}}};
}

} // namespace pa
