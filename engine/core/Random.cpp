/*
 * Turns one 64-bit seed into a repeatable number stream. After Seed, only NextU32 changes the
 * state and the other draws are built on it, so adding or reordering a draw shifts the later
 * results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace pa {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, as a k of 0 would shift right by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::Seed(std::uint64_t seed) {
    m_seed = seed;
    std::uint64_t x = seed;
    // Two successive SplitMix steps cannot both give zero, the one state the generator could never
    // leave.
    m_state[0] = SplitMix(x);
    m_state[1] = SplitMix(x);
}

std::uint32_t Random::NextU32() {
    // xoroshiro128+: small, fast and identical everywhere.
    const std::uint64_t s0 = m_state[0];
    std::uint64_t s1 = m_state[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    m_state[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    m_state[1] = Rotl(s1, 37);
    return static_cast<std::uint32_t>(result >> 32);
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 10 the limit is 4294967290, so the six highest raw values are drawn again.
    std::uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(low + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    constexpr float kMax = 16777215.0f; // 2^24 - 1, so both 0 and 1 can come out
    return static_cast<float>(NextU32() >> 8) / kMax;
}

float Random::Range(float low, float high) {
    return low + (high - low) * Value();
}

// Takes three draws per try until a point of the cube lands in the sphere, so the number of draws
// varies.
Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        const float len = glm::length(p);
        if (len > 1e-4f) return p / len;
    }
}

} // namespace pa
