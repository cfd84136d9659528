/*
 * Plays a time-ordered list of members and callbacks by moving one playhead. MoveTo splits a move
 * into whole loops and calls Travel for each stretch, and Travel drives the members to their local
 * times and runs the callbacks passed. Begin fixes the length that yoyo loops mirror, so the
 * timeline has to be complete by then. Since a member or callback may end the sequence, running()
 * is tested again after each such call before going on.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace pa {

void SequenceNode::Insert(Element element) {
    // upper_bound finds the place after entries of equal time, which keeps ties in the order of
    // insertion.
    const auto at = std::upper_bound(m_elements.begin(), m_elements.end(), element.time,
                                     [](double time, const Element& e) { return time < e.time; });
    m_elements.insert(at, std::move(element));
}

void SequenceNode::Place(std::unique_ptr<TweenNode> member, double time) {
    time = std::max(0.0, time);
    member->m_parent = this;
    // A member plays inside its slot, so it needs an end.
    if (member->m_loops < 0) member->m_loops = 1;
    m_lastStart = time;
    Insert({time, std::move(member), nullptr});
}

void SequenceNode::PlaceCallback(double time, std::function<void()> callback) {
    Insert({std::max(0.0, time), nullptr, std::move(callback)});
}

void SequenceNode::AddInterval(double seconds) {
    // Raising the minimum keeps the gap even with nothing in it: a timeline of 2 seconds plus an
    // interval of 1 gives 3, and the next append starts there.
    m_minLength = Length() + std::max(0.0, seconds);
}

double SequenceNode::Length() const {
    double length = m_minLength;
    // A callback counts with its time alone, so one placed past the last member still lengthens
    // the loop.
    for (const Element& e : m_elements)
        length = std::max(length, e.time + (e.member ? e.member->FullDuration() : 0.0));
    return length;
}

void SequenceNode::SetState(State state) {
    // A sequence that has already ended keeps its state, and its members are not touched again.
    if (!running()) return;
    TweenNode::SetState(state);
    for (Element& e : m_elements) {
        if (e.member) e.member->SetState(state);
    }
}

bool SequenceNode::HasTarget() const {
    for (const Element& e : m_elements) {
        if (e.member && e.member->HasTarget()) return true;
    }
    return false;
}

bool SequenceNode::TargetAlive() const {
    bool targeted = false;
    for (const Element& e : m_elements) {
        if (!e.member || !e.member->HasTarget()) continue;
        if (e.member->TargetAlive()) return true;
        targeted = true;
    }
    // A timeline without targeted members, such as one of callbacks and intervals, counts as
    // alive.
    return !targeted;
}

void SequenceNode::CollectTargeting(const Object* target, bool withComponents,
                                    std::vector<TweenId>& out) const {
    if (!running()) return;
    for (const Element& e : m_elements) {
        if (e.member) e.member->CollectTargeting(target, withComponents, out);
    }
}

bool SequenceNode::Begin() {
    m_length = Length();
    m_playhead = 0.0;
    m_atCycleStart = true;
    return true;
}

bool SequenceNode::Rebase() {
    Begin();
    for (Element& e : m_elements) {
        if (e.member) e.member->PrepareRebase();
    }
    return true;
}

void SequenceNode::MoveTo(int cycle, double cycleTime, bool fire) {
    const bool yoyo = m_loopType == LoopType::Yoyo;
    // Maps loop time to a playhead: with length 2, time 0.5 of an odd yoyo loop lies at 1.5.
    const auto head = [&](int c, double t) { return yoyo && (c & 1) ? m_length - t : t; };
    // Finishes each loop between the old and the new one, so a large time step still brings
    // members to their ends and runs the callbacks it passes.
    while (m_cycle != cycle) {
        const bool forward = m_cycle < cycle;
        Travel(head(m_cycle, forward ? m_length : 0.0), forward && fire);
        if (!running()) return;
        m_cycle += forward ? 1 : -1;
        const double entry = head(m_cycle, forward ? 0.0 : m_length);
        if (forward && m_loopType == LoopType::Incremental) {
            // Each loop starts from where the last one left every value.
            for (Element& e : m_elements) {
                if (e.member) e.member->PrepareRebase();
            }
            // The playhead jumps without Travel, because winding the members back would undo the
            // values the next loop builds on.
            m_playhead = entry;
        } else if (entry != m_playhead) {
            // Restart winds the members back from the end to 0 here without callbacks. A yoyo loop
            // enters where the last one stopped and skips this.
            Travel(entry, false);
            if (!running()) return;
        }
        if (forward) m_atCycleStart = true;
    }
    Travel(head(cycle, cycleTime), fire);
}

void SequenceNode::Travel(double to, bool fire) {
    const double from = m_playhead;
    if (to < from) {
        // Reverse order matters when members share a value: the earliest one writes last, so its
        // start value is what remains.
        for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
            if (!it->member) continue;
            TweenNode& m = *it->member;
            if (!m.running() || !m.begun()) continue;
            const double local = std::clamp(to - it->time, 0.0, m.FullDuration());
            // Members already at or before this time need no rewind.
            if (m.position() <= local) continue;
            if (!m.TargetAlive()) {
                m.SetState(State::Killed);
                continue;
            }
            m.Drive(local, false);
            if (!running()) return;
        }
        m_playhead = to;
        return;
    }
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        Element& e = m_elements[i];
        if (!e.member) {
            // Passed when it lies in (from, to], or at from itself as a loop begins.
            const bool reached = e.time <= to + kEpsilon;
            // A callback at 0 is not beyond from when a loop starts at 0, so the flag lets it
            // through; clearing the flag below stops it from running again on the next step.
            const bool passed = e.time > from + kEpsilon || (m_atCycleStart && e.time >= from);
            if (fire && reached && passed) {
                Call(e.callback);
                if (!running()) return;
            }
            continue;
        }
        TweenNode& m = *e.member;
        if (!m.running()) continue;
        const double local = to - e.time;
        if (local + kEpsilon < 0.0) continue;
        // A step from 0.9 to 1.4 across a member that ends at 1 drives it to exactly 1.
        const double clamped = std::clamp(local, 0.0, m.FullDuration());
        // A member that has not begun is driven even at local time 0, so that it begins on
        // reaching its slot.
        if (m.begun() && m.position() >= clamped) continue;
        if (!m.TargetAlive()) {
            m.SetState(State::Killed);
            continue;
        }
        m.Drive(clamped, fire);
        if (!running()) return;
    }
    m_atCycleStart = false;
    m_playhead = to;
}

} // namespace pa
