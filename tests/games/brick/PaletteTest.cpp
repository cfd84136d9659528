// The pixel wall's colours as players see them: every kind of a level stands apart from every
// other kind of that level, as a ghost place and as a button, also to players with the common
// colour-vision deficiencies; and every kind carries a symbol, so colour is never the only cue.
#include "engine/assets/SceneManager.h"
#include "engine/visual/Material.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GMPixel.h"
#include "tests/games/brick/BrickPlay.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace Brick::test {
namespace {

using Rgb = std::array<float, 3>;
using Matrix = std::array<Rgb, 3>;

// Two colours closer than this (CIE76 in Lab) are too easily taken for one another.
constexpr float kMinDistance = 20.0f;

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToEncoded(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Full-severity protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009),
// on linear RGB; the identity for normal vision.
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

Rgb Seen(const Rgb& c, const Vision& v) {
    const Rgb l{ToLinear(c[0]), ToLinear(c[1]), ToLinear(c[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = ToEncoded(v.m[i][0] * l[0] + v.m[i][1] * l[1] + v.m[i][2] * l[2]);
    return out;
}

Rgb Lab(const Rgb& c) {
    const float r = ToLinear(c[0]), g = ToLinear(c[1]), b = ToLinear(c[2]);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

float Distance(const Rgb& a, const Rgb& b) {
    const Rgb la = Lab(a), lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

Rgb Button(const BrickData& kind) {
    const pa::Color c = kind.Mat->color();
    return {c.r, c.g, c.b};
}

// A place still to fill: the kind's colour under the highlighter's grey veil.
Rgb Ghost(const BrickData& kind) {
    const pa::Color veil = GMPixel::kGhostFill;
    const Rgb c = Button(kind);
    return {veil.r * veil.a + c[0] * (1.0f - veil.a), veil.g * veil.a + c[1] * (1.0f - veil.a),
            veil.b * veil.a + c[2] * (1.0f - veil.a)};
}

std::string Name(const BrickData& kind) {
    return kind.path();
}

std::set<const BrickData*> KindsOf(const GMPixel& gm) {
    std::set<const BrickData*> kinds;
    for (const auto& row : gm.levelRows()) {
        for (const auto& place : row.LevelBricks)
            kinds.insert(place.BrickData.get());
    }
    return kinds;
}

TEST(Palette, EveryKindOfALevelStandsApartAsAGhostAndAsAButtonInEveryVision) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        BrickPlay play("brick-pixel", "Level" + std::to_string(level));
        const auto kinds = KindsOf(*play.pixel());
        ASSERT_GE(kinds.size(), 2u);
        for (const Vision& v : kVisions) {
            for (const BrickData* a : kinds) {
                for (const BrickData* b : kinds) {
                    if (a == b) continue;
                    const Rgb button = Seen(Button(*b), v);
                    EXPECT_GE(Distance(Seen(Ghost(*a), v), button), kMinDistance)
                        << "a " << Name(*a) << " place beside the " << Name(*b) << " button, "
                        << v.name;
                    EXPECT_GE(Distance(Seen(Button(*a), v), button), kMinDistance)
                        << "the " << Name(*a) << " and " << Name(*b) << " buttons, " << v.name;
                }
            }
        }
    }
}

TEST(Palette, EveryKindHasASymbolOfItsOwnOnItsButtonAndItsGhostPlaces) {
    // Each session loads its own kinds: they are told apart by their files here.
    std::map<std::string, std::string> symbolOf;
    std::set<std::string> shapes;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        BrickPlay play("brick-pixel", "Level" + std::to_string(level));
        play.Frames(20); // the first row is laid out
        for (const BrickData* kind : KindsOf(*play.pixel())) {
            ASSERT_TRUE(kind->Symbol) << Name(*kind) << " has no symbol";
            const std::string symbol = kind->Symbol.asset->root()->name();
            if (symbolOf.emplace(Name(*kind), symbol).second) {
                EXPECT_TRUE(shapes.insert(symbol).second) << symbol << " marks two kinds";
            }
            BuildBtn* button = play.ButtonFor(kind);
            ASSERT_NE(button, nullptr) << Name(*kind);
            EXPECT_NE(button->btnObj()->FindChild(symbol), nullptr)
                << "the " << Name(*kind) << " button shows no symbol";
        }
        int places = 0;
        for (const pa::SceneObject* c :
             play.world().FindFirst<BricksHolder>()->object().children()) {
            const Brick* b = c->GetComponent<Brick>();
            if (!b || !b->isLevelBrick()) continue;
            ++places;
            EXPECT_NE(c->FindChild(b->Data->Symbol.asset->root()->name()), nullptr)
                << "a " << Name(*b->Data) << " place shows no symbol";
        }
        EXPECT_GT(places, 0);
    }
}

} // namespace
} // namespace Brick::test
