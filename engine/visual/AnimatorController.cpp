/*
 * Holds an animation state machine as named parts and compiles it into index form for playback.
 * The Describe functions tie the fields to their names in files, and OnLoaded runs Compile on what
 * was read. Compile checks the parts in turn, stops at the first error and resolves state and
 * parameter names to list positions. The Add calls and SetDefaultState only edit the named parts
 * and clear m_compiled, so Compile must run again before the indices are used.
 */
#include "engine/visual/AnimatorController.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

namespace pa {

void AnimatorController::Parameter::Describe(TypeBuilder<Parameter>& t) {
    t.Field("name", &Parameter::name).Field("kind", &Parameter::kind);
}

void AnimatorController::Event::Describe(TypeBuilder<Event>& t) {
    t.Field("time", &Event::time).Field("method", &Event::method);
}

void AnimatorController::State::Describe(TypeBuilder<State>& t) {
    t.Field("name", &State::name)
        .Field("pose", &State::pose)
        .Field("length", &State::length)
        .Field("loop", &State::loop)
        .Field("speed", &State::speed)
        .Field("events", &State::events);
}

void AnimatorController::Condition::Describe(TypeBuilder<Condition>& t) {
    t.Field("parameter", &Condition::parameter).Field("value", &Condition::value);
}

void AnimatorController::Transition::Describe(TypeBuilder<Transition>& t) {
    t.Field("from", &Transition::from)
        .Field("to", &Transition::to)
        .Field("conditions", &Transition::conditions)
        .Field("hasExitTime", &Transition::hasExitTime)
        .Field("exitTime", &Transition::exitTime);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::m_parameters)
        .Field("states", &AnimatorController::m_states)
        .Field("transitions", &AnimatorController::m_transitions)
        .Field("defaultState", &AnimatorController::m_defaultState);
}

void AnimatorController::OnLoaded() {
    std::string error;
    // The error starts with the place inside the file, such as /states/0/length, so the message
    // gives path and place together.
    if (!Compile(error)) throw LoadError(path() + ": " + error);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::Compile(std::string& error) {
    // Cleared first, so every failed return leaves the controller uncompiled and without
    // transitions.
    m_compiled = false;
    m_compiledTransitions.clear();
    if (m_states.empty()) {
        error = "/states: an animator controller needs at least one state";
        return false;
    }
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        // The search returns the first match, so a repeated name gives a smaller index: in a, b, a
        // the third entry finds 0 instead of 2.
        if (FindParameter(m_parameters[i].name) != static_cast<int>(i)) {
            error = "/parameters/" + std::to_string(i) + ": parameter \"" + m_parameters[i].name +
                    "\" is declared twice";
            return false;
        }
    }
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        const State& s = m_states[i];
        std::string where = "/states/" + std::to_string(i);
        if (FindState(s.name) != static_cast<int>(i)) {
            error = where + ": state \"" + s.name + "\" is declared twice";
            return false;
        }
        // Written as a negation so that NaN is refused too. Animator divides by this length.
        if (!(s.length > 0.0f)) {
            error = where + "/length: a clip must last longer than 0 seconds";
            return false;
        }
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            // Both ends are allowed; an event exactly at the length fires when a one-shot clip
            // finishes.
            if (s.events[e].time < 0.0f || s.events[e].time > s.length) {
                error = where + "/events/" + std::to_string(e) +
                        "/time: " + std::to_string(s.events[e].time) +
                        " is outside the clip (0 to " + std::to_string(s.length) + ")";
                return false;
            }
            if (s.events[e].method.empty()) {
                error = where + "/events/" + std::to_string(e) + "/method: names no method";
                return false;
            }
        }
    }
    // Without a name the first state is the default.
    m_defaultIndex = m_defaultState.empty() ? 0 : FindState(m_defaultState);
    if (m_defaultIndex < 0) {
        error = "/defaultState: no state is called \"" + m_defaultState + "\"";
        // Keeps the index from staying negative even though compiling fails.
        m_defaultIndex = 0;
        return false;
    }
    // Two lists put transitions from any state ahead of the rest, each in listed order. A to B,
    // Any to C, B to A becomes Any to C, A to B, B to A.
    std::vector<CompiledTransition> fromAny, fromState;
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        const Transition& t = m_transitions[i];
        std::string where = "/transitions/" + std::to_string(i);
        CompiledTransition c;
        c.from = t.from.empty() || t.from == "Any" ? -1 : FindState(t.from);
        // FindState also gives -1 for an unknown name, so the text is tested again to tell a
        // mistake from "Any".
        if (c.from < 0 && !(t.from.empty() || t.from == "Any")) {
            error = where + "/from: no state is called \"" + t.from + "\"";
            return false;
        }
        c.to = FindState(t.to);
        if (c.to < 0) {
            error = where + "/to: no state is called \"" + t.to + "\"";
            return false;
        }
        for (std::size_t k = 0; k < t.conditions.size(); ++k) {
            int p = FindParameter(t.conditions[k].parameter);
            if (p < 0) {
                error = where + "/conditions/" + std::to_string(k) +
                        "/parameter: no parameter is called \"" + t.conditions[k].parameter + "\"";
                return false;
            }
            c.conditions.emplace_back(p, t.conditions[k].value);
        }
        // With neither, the transition would hold the moment its state was entered.
        if (t.conditions.empty() && !t.hasExitTime) {
            error = where + ": a transition needs a condition or an exit time";
            return false;
        }
        c.hasExitTime = t.hasExitTime;
        c.exitTime = t.exitTime;
        (c.from < 0 ? fromAny : fromState).push_back(std::move(c));
    }
    m_compiledTransitions = std::move(fromAny);
    m_compiledTransitions.insert(m_compiledTransitions.end(), fromState.begin(), fromState.end());
    m_compiled = true;
    return true;
}

void AnimatorController::AddParameter(std::string name, ParameterKind kind) {
    m_parameters.push_back({std::move(name), kind});
    // Parameter positions and count may no longer fit what was compiled; Animator's Bind checks
    // this flag and compiles again.
    m_compiled = false;
}

void AnimatorController::AddState(State state) {
    m_states.push_back(std::move(state));
    m_compiled = false;
}

void AnimatorController::AddTransition(Transition transition) {
    // The names are resolved only in Compile, so a transition may be added before the states and
    // parameters it mentions.
    m_transitions.push_back(std::move(transition));
    m_compiled = false;
}

void AnimatorController::SetDefaultState(std::string name) {
    // An unknown name is accepted here and reported by the next Compile.
    m_defaultState = std::move(name);
    m_compiled = false;
}

} // namespace pa
