#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace pa {

/// One live particle, in world space. `color` and `size` are its current look.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color startColor{1.0f};
    Color color{1.0f};
    float startSize = 0.0f;
    float size = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

/// A particle effect simulated with the world's frame (headless too; the renderer only reads the
/// particles). When enabled it plays: a burst of `burstCount` particles at its first simulated
/// frame, then `rate` particles a second for `duration` seconds (again and again when looping).
/// Particles fly out from the object within `spread` degrees of its up axis, fall with gravity,
/// shrink towards `endSizeScale` and fade out. The start colour applies to particles not yet
/// emitted, so setting it right after cloning an effect colours its burst.
class ParticleEffect : public Component {
public:
    /// Hands the component to the world's draw scene.
    void OnAttached() override;
    static void Describe(TypeBuilder<ParticleEffect>& t);

    /// Plays when `playOnEnable` is set.
    void OnEnable() override;
    /// Stops and removes every particle.
    void OnDisable() override;
    /// Simulates one frame.
    void Update() override;

    /// Starts playing from the beginning (with a new burst).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear() { m_particles.clear(); }
    /// Advances the effect by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    /// Whether the effect is emitting.
    bool isPlaying() const { return m_playing; }
    /// Whether it is emitting or has particles left.
    bool isAlive() const { return m_playing || m_burstPending || !m_particles.empty(); }
    /// The live particles.
    const std::vector<Particle>& particles() const { return m_particles; }

    /// Colour new particles start with.
    const Color& startColor() const { return m_startColor; }
    /// Sets the colour of particles emitted from now on.
    void SetStartColor(const Color& color) { m_startColor = color; }
    /// Number of particles of a burst.
    int burstCount() const { return m_burstCount; }
    /// Sets the burst size.
    void SetBurstCount(int count) { m_burstCount = count; }

private:
    void Emit(int count);

    float m_duration = 1.0f;
    bool m_looping = false;
    bool m_playOnEnable = true;
    int m_burstCount = 20;
    float m_rate = 0.0f;
    float m_startLifetime = 1.0f;
    float m_startSpeed = 3.0f;
    float m_startSize = 0.25f;
    float m_endSizeScale = 0.0f;
    Color m_startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_gravity = 1.0f;
    float m_spread = 180.0f;
    float m_randomness = 0.3f;
    int m_maxParticles = 500;
    bool m_destroyWhenDone = false;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_burstPending = false;
    bool m_played = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
};

} // namespace pa
