/*
 * Simulates particles frame by frame. Play restarts the clock and arms the burst; Update passes
 * the frame time to Simulate, which calls Emit for the burst and the steady rate, then moves,
 * fades and removes particles. Stop ends emission but lets living particles run out, while
 * OnDisable clears them too.
 */
#include "engine/visual/ParticleEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/visual/DrawScene.h"

#include <algorithm>
#include <cmath>

namespace pa {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// The most particles one effect may hold or emit at once: each is simulated and drawn every frame.
constexpr int kMaxParticleCount = 10000;
} // namespace

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("duration", &ParticleEffect::m_duration)
        .Field("looping", &ParticleEffect::m_looping)
        .Field("playOnEnable", &ParticleEffect::m_playOnEnable)
        .Field("burstCount", &ParticleEffect::burstCount, &ParticleEffect::SetBurstCount)
        .Range(0.0f, static_cast<float>(kMaxParticleCount))
        .Field("rate", &ParticleEffect::m_rate)
        .Field("startLifetime", &ParticleEffect::m_startLifetime)
        .Field("startSpeed", &ParticleEffect::m_startSpeed)
        .Field("startSize", &ParticleEffect::m_startSize)
        .Field("endSizeScale", &ParticleEffect::m_endSizeScale)
        .Field("startColor", &ParticleEffect::startColor, &ParticleEffect::SetStartColor)
        .Field("gravity", &ParticleEffect::m_gravity)
        .Field("spread", &ParticleEffect::m_spread)
        .Range(0.0f, 180.0f)
        .Field("randomness", &ParticleEffect::m_randomness)
        .Range(0.0f, 1.0f)
        .Field("maxParticles", &ParticleEffect::m_maxParticles)
        .Range(0.0f, static_cast<float>(kMaxParticleCount))
        .Field("destroyWhenDone", &ParticleEffect::m_destroyWhenDone);
}

void ParticleEffect::OnEnable() {
    if (m_playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    m_playing = false;
    m_burstPending = false;
    m_particles.clear();
}

void ParticleEffect::Update() {
    Simulate(world().time().deltaTime);
}

void ParticleEffect::Play() {
    m_playing = true;
    m_played = true;
    m_time = 0.0f;
    m_emitCarry = 0.0f;
    // The burst is only armed here and goes out in the next Simulate, so Play itself adds no
    // particles.
    m_burstPending = m_burstCount > 0;
}

void ParticleEffect::Stop() {
    m_playing = false;
    m_burstPending = false;
}

void ParticleEffect::Emit(int count) {
    Random& random = world().random();
    const Vec3 origin = transform().position();
    const Quat frame = transform().rotation();
    // A spread of 0 gives cosine 1, straight along the up axis; 180 gives -1, every direction.
    const float cosSpread = std::cos(std::clamp(m_spread, 0.0f, 180.0f) * kDegToRad);
    // Whatever exceeds the free room is dropped, not queued: with a maximum of 100 and 95 held, a
    // request for 20 adds 5.
    count = std::min(count, std::max(0, m_maxParticles - static_cast<int>(m_particles.size())));
    for (int i = 0; i < count; ++i) {
        // A direction within the cone around the object's up axis, uniform over its cap.
        float cosTheta = random.Range(cosSpread, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = random.Range(0.0f, 360.0f) * kDegToRad;
        Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        float vary = 1.0f - m_randomness * random.Value();
        Particle p;
        p.position = origin;
        p.velocity = frame * local * (m_startSpeed * vary);
        p.startColor = p.color = m_startColor;
        p.startSize = p.size = m_startSize * (1.0f - 0.5f * m_randomness * random.Value());
        // The floor keeps the lifetime above zero, since Simulate divides the age by it.
        p.lifetime = std::max(1e-3f, m_startLifetime * (1.0f - m_randomness * random.Value()));
        m_particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (m_burstPending) {
        m_burstPending = false;
        Emit(m_burstCount);
    }
    if (m_playing) {
        m_time += dt;
        m_emitCarry += m_rate * dt;
        // Only whole particles are emitted and the fraction carries over: at rate 10 and steps of
        // 0.25 s, 2.5 emits 2 and keeps 0.5, then 3.0 emits 3.
        int due = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(due);
        if (due > 0) Emit(due);
        if (m_time >= m_duration) {
            if (m_looping && m_duration > 0.0f) {
                // The overshoot is kept so loops don't drift: 2.5 s into a 2 s loop becomes 0.5.
                // The new loop's burst waits for the next step.
                m_time = std::fmod(m_time, m_duration);
                m_burstPending = m_burstCount > 0;
            } else {
                m_playing = false;
            }
        }
    }
    for (Particle& p : m_particles) {
        // Particles emitted in this step are also aged and moved by the full dt.
        p.age += dt;
        p.velocity.y -= kGravity * m_gravity * dt;
        p.position += p.velocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = p.startSize * Lerp(1.0f, m_endSizeScale, t);
        p.color = p.startColor;
        // The fade starts slowly: halfway through its life a particle still has 0.75 of its
        // starting alpha.
        p.color.a *= 1.0f - t * t;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Checking m_played keeps an effect that was never started from destroying its object.
    if (m_destroyWhenDone && m_played && !isAlive()) world().Destroy(object());
}

void ParticleEffect::OnAttached() {
    DrawScene::Enter(DrawKind::Particles, *this);
}

} // namespace pa
