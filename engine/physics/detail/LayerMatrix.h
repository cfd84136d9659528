#pragma once

#include <array>
#include <cstdint>

namespace pa::detail {

/// Which pairs of layers meet: one table for solid shapes (collision response and collision
/// contacts) and one for pairs with a trigger in them (trigger contacts). Both are symmetric and
/// start with every pair on.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() {
        m_solid.fill(~std::uint32_t{0});
        m_trigger.fill(~std::uint32_t{0});
    }
    /// Whether the solid shapes of layers a and b collide.
    bool Solid(int a, int b) const { return Bit(m_solid, a, b); }
    /// Whether trigger contacts between layers a and b are reported.
    bool Trigger(int a, int b) const { return Bit(m_trigger, a, b); }
    /// Turns the solid pair (a, b) on or off.
    void SetSolid(int a, int b, bool on) { Set(m_solid, a, b, on); }
    /// Turns the trigger pair (a, b) on or off.
    void SetTrigger(int a, int b, bool on) { Set(m_trigger, a, b, on); }
    /// True while no pair has been turned off (the filter has nothing to do).
    bool allOn() const { return m_off == 0; }
    /// Whether two solid shapes that nothing can push (each on a kinematic body or a static
    /// collider) find their contact points and report them (the default).
    bool kinematicContacts() const { return m_kinematicContacts; }
    /// Sets whether such pairs find and report their contact points.
    void SetKinematicContacts(bool on) { m_kinematicContacts = on; }

private:
    using Rows = std::array<std::uint32_t, kLayers>;
    static bool Bit(const Rows& rows, int a, int b) {
        return (rows[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
    }
    void Set(Rows& rows, int a, int b, bool on) {
        const std::uint32_t ia = static_cast<std::uint32_t>(a & 31);
        const std::uint32_t ib = static_cast<std::uint32_t>(b & 31);
        const bool was = Bit(rows, a, b);
        if (on) {
            rows[ia] |= 1u << ib;
            rows[ib] |= 1u << ia;
        } else {
            rows[ia] &= ~(1u << ib);
            rows[ib] &= ~(1u << ia);
        }
        if (was != on) m_off += on ? -1 : 1;
    }
    Rows m_solid;
    Rows m_trigger;
    int m_off = 0; // pairs turned off, over both tables
    bool m_kinematicContacts = true;
};

} // namespace pa::detail
