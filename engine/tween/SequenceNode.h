#pragma once

// Engine-internal: the timeline behind a Sequence handle.

#include "engine/tween/TweenNode.h"

#include <memory>
#include <vector>

namespace pa {

/// Members and callbacks at times on one timeline, kept in time order (ties in the order they
/// were added). Moving forwards plays members and runs the callbacks passed; moving backwards
/// (yoyo) plays members back in reverse order and runs nothing.
class SequenceNode final : public TweenNode {
public:
    /// An empty timeline.
    SequenceNode() : TweenNode(0.0f) {}

    /// Places member at time (the member must not have started).
    void Place(std::unique_ptr<TweenNode> member, double time);
    /// Places callback at time.
    void PlaceCallback(double time, std::function<void()> callback);
    /// Lengthens the timeline by seconds of nothing.
    void AddInterval(double seconds);
    /// Start time of the member placed last.
    double lastStart() const { return m_lastStart; }
    /// Length of one loop as the timeline stands now.
    double Length() const;

    /// Fixed when the sequence starts playing.
    double CycleDuration() const override { return begun() ? m_length : Length(); }
    void SetState(State state) override;
    bool TargetAlive() const override;
    bool HasTarget() const override;
    void CollectTargeting(const Object* target, bool withComponents,
                          std::vector<TweenId>& out) const override;

protected:
    bool Begin() override;
    bool Rebase() override;
    void MoveTo(int cycle, double cycleTime, bool fire) override;

private:
    struct Element {
        double time;
        std::unique_ptr<TweenNode> member; // a member, or else
        std::function<void()> callback;    // a callback
    };

    /// Moves the timeline playhead to `to`, forwards or backwards.
    void Travel(double to, bool fire);
    void Insert(Element element);

    std::vector<Element> m_elements;
    double m_lastStart = 0.0;
    double m_minLength = 0.0;
    double m_length = 0.0;
    double m_playhead = 0.0;
    bool m_atCycleStart = true;
};

} // namespace pa
