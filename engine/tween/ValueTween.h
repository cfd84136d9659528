#pragma once

// Engine-internal: a tween of one value read and written through an access policy.

#include "engine/tween/TweenNode.h"

namespace pa {

/// Tweens a value of type T from its start (read when the tween starts) to an end value.
template <class T, class Access> class ValueTween final : public TweenNode {
public:
    /// Animates through access towards to over duration seconds.
    ValueTween(Access access, const T& to, float duration)
        : TweenNode(duration), m_access(std::move(access)), m_to(to) {}

protected:
    bool Begin() override {
        if (!TargetAlive()) return false;
        m_start = m_access.Get();
        m_end = m_relative ? m_start + m_to : m_to;
        return true;
    }

    bool Rebase() override {
        if (!TargetAlive()) return false;
        const T change = m_end - m_start;
        m_start = m_access.Get();
        m_end = m_start + change;
        return true;
    }

    void MoveTo(int cycle, double cycleTime, bool) override {
        const float e = Progress(cycle, cycleTime);
        // Weighted this way both ends are exact: e = 0 gives m_start, e = 1 gives m_end.
        T v = m_start * (1.0f - e) + m_end * e;
        if (const int k = Accumulated(cycle)) v += (m_end - m_start) * static_cast<float>(k);
        m_access.Set(v);
    }

private:
    Access m_access;
    T m_to;
    T m_start{};
    T m_end{};
};

} // namespace pa
