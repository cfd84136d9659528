/*
 * Plays an animation controller as a state machine with a clock. Bind ties the animator to its
 * current controller and is run first by everything that sets parameters, switches state or
 * advances. Setters only store values in m_values; a switch happens when Advance next calls
 * TakeTransition, or at once through Play. Advance then moves the clock of whichever state is
 * current and fires the clip events the step crossed. Pose and time queries only read the state
 * index and clock, so they never bind and give empty results without a usable controller.
 */
#include "engine/visual/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/visual/AnimatorSystem.h"
#include "engine/visual/DrawScene.h"

#include <algorithm>
#include <cmath>

namespace pa {

using Kind = AnimatorController::ParameterKind;

// The controller goes straight into its field, without SetController, so Bind has to notice the
// change by comparing pointers.
void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::m_controller)
        .Field("speed", &Animator::speed, &Animator::SetSpeed);
}

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    world().Service<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = world().FindService<AnimatorSystem>()) system->Remove(*this);
}

// Uses the full message as the key, so a bad name looked up every frame is logged once per
// animator.
void Animator::Warn(const std::string& message) {
    if (std::find(m_warned.begin(), m_warned.end(), message) != m_warned.end()) return;
    m_warned.push_back(message);
    world().log().Warn("Animator of '" + object().name() + "': " + message);
}

// Cheap when nothing changed: a bound, compiled controller returns at once. Otherwise the state,
// clock and parameter values start afresh, so values set under the former controller are lost.
bool Animator::Bind() {
    AnimatorController* controller = m_controller.get();
    if (controller == m_bound && controller && controller->compiled()) return true;
    // A controller that failed is not compiled again on each call, which would repeat its error
    // every frame; SetController clears the flag for another try.
    if (controller == m_bound && m_bindFailed) return false;
    m_bound = controller;
    // Failure is assumed until the end, so each early return leaves the animator marked as
    // unusable.
    m_bindFailed = true;
    m_state = -1;
    m_time = 0.0f;
    m_values.clear();
    if (!controller) return false;
    if (!controller->compiled()) {
        std::string error;
        if (!controller->Compile(error)) {
            world().log().Error("Animator of '" + object().name() + "': controller '" +
                                controller->path() + "' is broken: " + error);
            return false;
        }
    }
    m_bindFailed = false;
    m_values.assign(controller->parameters().size(), false);
    Enter(controller->defaultStateIndex());
    return true;
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    m_controller = controller;
    m_bindFailed = false;
    m_bound = nullptr;
    Bind();
}

// Shared lookup of the parameter methods. It returns -1 for an unusable controller, an unknown
// name or the wrong kind, and callers then ignore the write or read false.
int Animator::Parameter(std::string_view name, Kind kind) {
    if (!Bind()) return -1;
    int index = m_bound->FindParameter(name);
    if (index < 0) {
        Warn("no parameter is called \"" + std::string(name) + "\"");
        return -1;
    }
    if (m_bound->parameters()[static_cast<std::size_t>(index)].kind != kind) {
        Warn("parameter \"" + std::string(name) + "\" is not a " +
             (kind == Kind::Trigger ? "trigger" : "boolean"));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    int p = Parameter(name, Kind::Trigger);
    if (p >= 0) m_values[static_cast<std::size_t>(p)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int p = Parameter(name, Kind::Trigger);
    if (p >= 0) m_values[static_cast<std::size_t>(p)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) {
    int p = Parameter(name, Kind::Trigger);
    return p >= 0 && m_values[static_cast<std::size_t>(p)];
}

void Animator::SetBool(std::string_view name, bool value) {
    int p = Parameter(name, Kind::Bool);
    if (p >= 0) m_values[static_cast<std::size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) {
    int p = Parameter(name, Kind::Bool);
    return p >= 0 && m_values[static_cast<std::size_t>(p)];
}

// Skips conditions and exit times and leaves set triggers alone. Naming the state already playing
// restarts it.
void Animator::Play(std::string_view state) {
    if (!Bind()) return;
    int index = m_bound->FindState(state);
    if (index < 0) {
        Warn("no state is called \"" + std::string(state) + "\"");
        return;
    }
    Enter(index);
}

void Animator::Enter(int state) {
    m_state = state;
    m_time = 0.0f;
    // Clears the previous state's clock as well, since the exit time test in TakeTransition would
    // otherwise compare times of two different clips.
    m_lastTime = 0.0;
}

std::string_view Animator::currentState() const {
    if (!m_bound || m_bindFailed || m_state < 0) return {};
    return m_bound->states()[static_cast<std::size_t>(m_state)].name;
}

float Animator::normalizedTime() const {
    if (!m_bound || m_bindFailed || m_state < 0) return 0.0f;
    // Not wrapped: 3 seconds into a 2 second clip gives 1.5.
    return static_cast<float>(m_time / m_bound->states()[static_cast<std::size_t>(m_state)].length);
}

Pose Animator::pose() const {
    if (!m_bound || m_bindFailed || m_state < 0) return Pose{};
    const auto& state = m_bound->states()[static_cast<std::size_t>(m_state)];
    double cycles = m_time / state.length;
    // A loop keeps only the fraction, so 2.25 cycles show phase 0.25; a one-shot clip stops at its
    // end.
    double phase = state.loop ? cycles - std::floor(cycles) : std::min(cycles, 1.0);
    // A finished one-shot clip holds its last moment, not its first.
    if (!state.loop && cycles >= 1.0) phase = 0.9999;
    return Pose::Evaluate(state.pose, static_cast<float>(phase));
}

// Takes at most one transition per call, the first in compiled order that holds, so order decides
// between rivals.
bool Animator::TakeTransition() {
    const auto& states = m_bound->states();
    const auto& params = m_bound->parameters();
    const auto& current = states[static_cast<std::size_t>(m_state)];
    const double cycles = m_time / current.length;
    for (const auto& t : m_bound->compiledTransitions()) {
        if (t.from >= 0 && t.from != m_state) continue;
        bool usesTrigger = false;
        bool holds = true;
        for (const auto& [param, wanted] : t.conditions) {
            bool isTrigger = params[static_cast<std::size_t>(param)].kind == Kind::Trigger;
            usesTrigger |= isTrigger;
            bool value = m_values[static_cast<std::size_t>(param)];
            // A trigger only has to be set, its wanted value being ignored; a boolean must equal
            // the wanted value.
            if (isTrigger ? !value : value != wanted) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        if (t.hasExitTime) {
            // Below 1 the exit time is tested within each cycle of a loop; from 1 up it counts
            // cycles played, so 2.5 waits for two and a half.
            bool everyCycle = current.loop && t.exitTime < 1.0f;
            double reached = everyCycle ? cycles - std::floor(cycles) : cycles;
            // A loop short against the frame can wrap past its exit time between two looks;
            // having passed it during the last advance counts as reaching it.
            const double last = m_lastTime / current.length;
            // With exit time 0.9, a step from cycle 0.85 to 1.05 leaves the phase at 0.05, yet
            // floor(0.15) = 0 exceeds floor(-0.05) = -1, so it counts as passed.
            const bool passed =
                everyCycle && std::floor(cycles - t.exitTime) > std::floor(last - t.exitTime);
            if (reached + 1e-6 < t.exitTime && !passed) continue;
        }
        // From any state, only a trigger restarts the state already playing.
        if (t.from < 0 && t.to == m_state && !usesTrigger) continue;
        // Triggers are used up only here, after every check, so one set early stays set until the
        // exit time is reached.
        for (const auto& [param, wanted] : t.conditions) {
            if (params[static_cast<std::size_t>(param)].kind == Kind::Trigger)
                m_values[static_cast<std::size_t>(param)] = false;
        }
        Enter(t.to);
        return true;
    }
    return false;
}

// Collects the events due from `from` up to but not including `to`, then calls them in time order.
// The open end keeps an event on the boundary from firing in two successive steps.
void Animator::FireEvents(const AnimatorController::State& state, double from, double to) {
    struct Due {
        double at;
        const std::string* method;
    };
    std::vector<Due> due;
    const double length = state.length;
    for (const auto& e : state.events) {
        if (state.loop) {
            // Every cycle k where from <= e + k * length < to.
            double first = std::ceil((from - e.time) / length - 1e-6);
            for (double k = std::max(0.0, first);; k += 1.0) {
                double at = e.time + k * length;
                if (at >= to) break;
                if (at >= from) due.push_back({at, &e.method});
            }
        } else if (from < length && e.time >= from && (e.time < to || to >= length)) {
            due.push_back({e.time, &e.method});
        }
    }
    // Cycles were gathered event by event, so times can be out of order: events at 0.2 and 0.8
    // over two 1 second cycles arrive as 0.2, 1.2, 0.8, 1.8. Ties keep their listed order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });

    // A called method may destroy this animator; the reference tells whether members may still be
    // touched.
    const Ref<Animator> self(*this);
    for (const Due& d : due) {
        // Components of the object as they are now; an event may add or destroy some.
        std::vector<Ref<Component>> targets;
        for (const auto& c : object().components())
            targets.push_back(Ref<Component>(c.get()));
        bool received = false;
        for (const Ref<Component>& target : targets) {
            Component* c = target.get();
            if (!c) continue;
            try {
                received |= InvokeMethod(*c, *d.method);
            } catch (const std::exception& ex) {
                // A method that throws was still found, so the missing receiver warning must not
                // follow.
                received = true;
                world().log().Error("animation event " + *d.method + " on '" + object().name() +
                                    "': " + ex.what());
            }
            if (!self) return;
        }
        if (!received)
            Warn("event \"" + *d.method + "\" of state \"" + state.name +
                 "\" has no receiver on the object");
    }
}

void Animator::Advance(float dt) {
    if (!Bind()) return;
    // Comes before the state is looked up, so a new state already gets this frame's time.
    TakeTransition();
    const auto& state = m_bound->states()[static_cast<std::size_t>(m_state)];
    const double from = m_time;
    // The speeds multiply: dt 0.1 at animator speed 2 and state speed 1.5 moves the clip 0.3
    // seconds.
    double to = m_time + static_cast<double>(dt) * m_speed * state.speed;
    if (!state.loop) to = std::min(to, static_cast<double>(state.length));
    m_lastTime = from;
    // Stored before the events fire, so an event that calls Play keeps its reset clock.
    m_time = to;
    // A step that stands still or runs backwards fires nothing.
    if (to > from) FireEvents(state, from, to);
}

void Animator::OnAttached() {
    DrawScene::Enter(DrawKind::Animator, *this);
}

} // namespace pa
