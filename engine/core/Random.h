#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace pa {

/// Seeded random source of one world; the same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence from seed.
    void Seed(std::uint64_t seed);
    /// The seed the sequence started from.
    std::uint64_t seed() const { return m_seed; }

    /// Uniform integer in [low, high); low when high <= low.
    int Range(int low, int high);
    /// Uniform float in [low, high], both ends included.
    float Range(float low, float high);
    /// Uniform float in [0, 1].
    float Value();
    /// Uniform point inside the unit sphere.
    Vec3 InsideUnitSphere();
    /// Uniform direction of length 1.
    Vec3 OnUnitSphere();
    /// Raw 32 random bits.
    std::uint32_t NextU32();

private:
    std::uint64_t m_seed = 1;
    std::uint64_t m_state[2] = {};
};

} // namespace pa
