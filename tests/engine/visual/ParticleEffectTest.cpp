// Particle effects simulated headless: burst on enable, start colour, lifetimes, loops.
#include "engine/visual/ParticleEffect.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

// The object is created unborn so that its fields are read before Awaken runs. If it were awake
// first, the effect would start with its default burst count and lifetime instead of the values in
// the test. The world owns the object, so the returned reference is good only while the object
// lives.
ParticleEffect& MakeEffect(World& world, const nlohmann::json& fields, Vec3 at = Vec3(0.0f)) {
    SceneObject& o = world.CreateUnborn("fx", nullptr);
    o.transform().SetPosition(at);
    auto& fx =
        static_cast<ParticleEffect&>(o.AddComponent(TypeRegistry::Global().Of<ParticleEffect>()));
    ReadContext ctx;
    ctx.file = "fx.json";
    TypeRegistry::Global().Of<ParticleEffect>().ReadFields(&fx, fields, ctx);
    world.Awaken(o);
    return fx;
}

TEST(ParticleEffect, BurstsOnEnableInTheStartColourSetAfterCloning) {
    test::TestWorld w;
    ParticleEffect& fx =
        MakeEffect(w.world(), {{"burstCount", 12}, {"startLifetime", 0.5}}, {2, 0, 0});
    // Awaken has already run here and no frame has, so the red below proves that the burst takes
    // its colour when it is emitted and not when the effect is enabled.
    fx.SetStartColor({1, 0, 0, 1}); // as a killer colours a freshly cloned death effect
    EXPECT_TRUE(fx.isAlive());
    w.Frame();
    ASSERT_EQ(fx.particles().size(), 12u);
    for (const Particle& p : fx.particles()) {
        EXPECT_EQ(p.startColor, Color(1, 0, 0, 1));
        EXPECT_LT(glm::distance(p.position, Vec3(2, 0, 0)), 0.2f) << "they start at the object";
    }
    // 0.6 s lies between the particle lifetime (0.5 s) and the effect's duration (1 s), which
    // separates an effect that has no particles from one that is over. The next 0.5 s takes the
    // total to 1.1 s, past both.
    w.RunFor(0.6f);
    EXPECT_TRUE(fx.particles().empty()) << "every particle lives at most startLifetime";
    EXPECT_TRUE(fx.isPlaying()) << "it plays for its whole duration (1 s)";
    w.RunFor(0.5f);
    EXPECT_FALSE(fx.isAlive());
}

TEST(ParticleEffect, ParticlesFlyOutFallAndFade) {
    test::TestWorld w;
    ParticleEffect& fx = MakeEffect(w.world(), {{"burstCount", 50},
                                                {"spread", 0.0},
                                                {"startSpeed", 5.0},
                                                {"randomness", 0.0},
                                                {"startLifetime", 2.0}});
    w.Frame();
    ASSERT_EQ(fx.particles().size(), 50u);
    // A copy, because the stored particle is updated in place by the frames that follow. With a 2
    // s lifetime none dies within 0.3 s, so index 0 is still the same particle afterwards.
    const Particle first = fx.particles()[0];
    EXPECT_NEAR(first.velocity.x, 0.0f, 1e-4f) << "spread 0 sends them straight up";
    w.RunFor(0.3f);
    const Particle& later = fx.particles()[0];
    EXPECT_GT(later.position.y, first.position.y);
    EXPECT_LT(later.velocity.y, first.velocity.y) << "gravity slows the climb";
    EXPECT_LT(later.color.a, first.color.a);
    EXPECT_LT(later.size, first.size);
}

TEST(ParticleEffect, LoopsBurstAgainAndDestroyWhenDoneRemovesTheObject) {
    test::TestWorld w;
    ParticleEffect& loop = MakeEffect(
        w.world(),
        {{"burstCount", 5}, {"looping", true}, {"duration", 0.5}, {"startLifetime", 0.2}});
    int bursts = 0;
    std::size_t last = 0;
    for (int i = 0; i < 90; ++i) { // 1.5 s
        w.Frame();
        // The count rises only on a burst. Particles live 0.2 s of each 0.5 s loop, so it goes 5,
        // 0, 5, 0, and bursts near 0, 0.5 and 1.0 s make three.
        if (loop.particles().size() > last) ++bursts;
        last = loop.particles().size();
    }
    EXPECT_EQ(bursts, 3);

    ParticleEffect& once = MakeEffect(
        w.world(),
        {{"burstCount", 3}, {"startLifetime", 0.2}, {"duration", 0.1}, {"destroyWhenDone", true}});
    // Taken before the run, since the plain reference must not be used once the object is gone.
    // The Ref can still be asked and turns false.
    Ref<SceneObject> object = once.object().ref();
    w.RunFor(0.5f);
    EXPECT_FALSE(object) << "the finished effect removed its object";
}

TEST(ParticleEffect, TheSameSeedGivesTheSameParticles) {
    // Each call has its own world and copies the positions out before that world is destroyed.
    auto positions = [](std::uint64_t seed) {
        test::TestWorld w(seed);
        ParticleEffect& fx = MakeEffect(w.world(), {{"burstCount", 8}});
        w.Frames(10);
        std::vector<Vec3> out;
        for (const Particle& p : fx.particles())
            out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    // Without this check an effect that ignored the seed would also pass the line above.
    EXPECT_NE(positions(7), positions(8));
}

} // namespace
} // namespace pa
