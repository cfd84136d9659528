// A fighter's crest is read at a glance on a phone: its symbol is light, framed by a dark rim that
// keeps it apart from the head and the ground, and wide enough on a 540 x 960 screen.
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "games/dotbattle/Player.h"
#include "tests/games/dotbattle/DotBattleKit.h"

#include <gtest/gtest.h>

namespace {

using namespace dotbattle_test;
using Mathc3::Player;

constexpr float kLeastCrestPixels = 16.0f;
constexpr float kLeastLightLuminance = 0.8f;
constexpr float kMostRimLuminance = 0.15f;

// The Rec. 709 weights add up to 1, so white gives 1 and black 0, and the limits above are
// fractions of full white.
float Luminance(const pa::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Returns null for a piece without a mesh renderer; the caller asserts on it before reading the
// colour.
const pa::Material* LookOf(const pa::SceneObject& piece) {
    const auto* mesh = piece.GetComponent<pa::MeshRenderer>();
    return mesh ? mesh->sharedMaterial() : nullptr;
}

TEST(DotBattleCrest, EveryShownCrestIsLightOnADarkRimAndWideEnoughToRead) {
    Match g(1);
    // The first fighters out on the field.
    std::vector<Player*> out;
    ASSERT_TRUE(g.RunUntil(
        [&] {
            // The condition runs again and again until it holds, so the list is emptied each time;
            // otherwise a fighter would be counted twice and the three would not be three
            // different ones.
            out.clear();
            for (Player* p : g.world().FindAll<Player>())
                if (p->ISActive()) out.push_back(p);
            return out.size() >= 3;
        },
        30.0f));
    for (Player* fighter : out) {
        const pa::SceneObject* crest = fighter->object().FindChild("Crest");
        ASSERT_NE(crest, nullptr);
        const pa::SceneObject* symbol = nullptr;
        // The crest holds several symbols as children and shows one by activating it; if more were
        // active, the last would be taken.
        for (const pa::SceneObject* c : crest->children())
            if (c->activeSelf()) symbol = c;
        ASSERT_NE(symbol, nullptr) << "a crest with no symbol shown";
        SCOPED_TRACE(symbol->name());

        float widest = 0.0f;
        int light = 0;
        int rims = 0;
        for (const pa::SceneObject* piece : symbol->children()) {
            const pa::Material* look = LookOf(*piece);
            ASSERT_NE(look, nullptr) << piece->name();
            const float lum = Luminance(look->color());
            // A piece must fall clearly on one side: 0.8 or more is light, 0.15 or less is rim,
            // and a value between, such as 0.5, fails.
            if (lum >= kLeastLightLuminance) {
                ++light;
                const pa::Transform& t = piece->transform();
                // Projects the two ends of the piece's local x axis, so the width is in screen
                // pixels and includes the piece's scale, its rotation and the camera.
                const pa::Vec2 a = ScreenOf(g.world(), t.TransformPoint({-0.5f, 0.0f, 0.0f}));
                const pa::Vec2 b = ScreenOf(g.world(), t.TransformPoint({0.5f, 0.0f, 0.0f}));
                widest = std::max(widest, glm::length(b - a));
            } else {
                EXPECT_LE(lum, kMostRimLuminance) << piece->name() << " is neither light nor rim";
                ++rims;
            }
        }
        EXPECT_GT(light, 0) << "the symbol is not light";
        EXPECT_GE(rims, light) << "every light piece needs its dark rim";
        EXPECT_GE(widest, kLeastCrestPixels);
    }
}

} // namespace
