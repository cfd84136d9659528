// Cloth: pinned to moving poles, falling onto a box, things riding on it by texture coordinate,
// and the objects it hangs from going away.
#include "engine/physics/Cloth.h"

#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pa {
namespace {

using test::MakeBall;
using test::MakeBox;

// Nodes along each edge, so indices run from 0 to 11 and there are 11 cells a side; on a cloth 2
// wide that is a spacing of about 0.18.
constexpr int kSide = 12;

// Carries its object forward along +z at speed, swaying it sideways, in every FixedUpdate.
class PoleMover : public Component {
public:
    float speed = 10.0f;
    float sway = 0.5f;
    Vec3 start{0.0f};
    float time = 0.0f;
    // The start is taken from the transform when the component starts, so a pole has to be in its
    // place before the first frame.
    void Start() override { start = transform().position(); }
    void FixedUpdate() override {
        time += world().time().fixedDeltaTime;
        // The position is worked out from the total time and not added up step by step, so
        // rounding does not pile up over a long run. Two movers with the same fields take the same
        // path, which keeps the poles 2 apart.
        transform().SetPosition(
            start + Vec3(sway * std::sin(2.0f * time), 0.3f * std::sin(3.0f * time), speed * time));
    }
};

// Checks more than its name says: the normals must also have length 1 within 0.001, so a zero
// normal from a collapsed patch fails as well. Empty lists pass.
bool AllFinite(const Cloth& cloth) {
    for (const Vec3& p : cloth.positions()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    for (const Vec3& n : cloth.normals()) {
        if (!std::isfinite(n.x) || std::fabs(glm::length(n) - 1.0f) > 1e-3f) return false;
    }
    return true;
}

// A 2 x 2 banner whose near edge (row 0) hangs from two poles 2 apart at height 2.
struct Banner {
    // The patch is centred on its object, so with the object at z = 1 it covers z 0 to 2, and the
    // corners of row 0 start exactly at the poles, (-1, 2, 0) and (1, 2, 0). The resolution has to
    // be set before the pins, because NodeIndex depends on it.
    explicit Banner(World& w) {
        left = &w.CreateObject("Left pole");
        left->transform().SetPosition({-1, 2, 0});
        right = &w.CreateObject("Right pole");
        right->transform().SetPosition({1, 2, 0});
        SceneObject& o = w.CreateObject("Banner");
        o.transform().SetPosition({0, 2, 1});
        cloth = &o.AddComponent<Cloth>();
        cloth->SetSize({2, 2});
        cloth->SetResolution(kSide, kSide);
        cloth->AddPin(cloth->NodeIndex(0, 0), *left, Vec3(0.0f));
        cloth->AddPin(cloth->NodeIndex(kSide - 1, 0), *right, Vec3(0.0f));
    }
    // The three pointers do not own anything; the objects belong to the world. After a test
    // destroys a pole or the cloth, the pointer to it must not be used.
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
    Cloth* cloth = nullptr;
};

TEST(Cloth, PinnedToMovingPolesItStaysAttachedAndFiniteForAMinute) {
    test::TestWorld w;
    Banner b(w.world());
    b.left->AddComponent<PoleMover>();
    b.right->AddComponent<PoleMover>();
    const Cloth& cloth = *b.cloth;
    // The worst values over all frames are kept, so a pin that slips or a cloth that flies off for
    // a moment fails the test even if it recovers by the end.
    float worstPin = 0.0f, worstSpread = 0.0f;
    bool finite = true;
    const int frames = static_cast<int>(60.0f / test::TestWorld::kFrame);
    for (int f = 0; f < frames; ++f) {
        w.Frame();
        // The poles are read after the frame has run, so the pinned nodes must have caught up with
        // them within the same frame.
        const Vec3 l = b.left->transform().position(), r = b.right->transform().position();
        worstPin = std::max(worstPin, glm::length(cloth.positions()[cloth.NodeIndex(0, 0)] - l));
        worstPin =
            std::max(worstPin, glm::length(cloth.positions()[cloth.NodeIndex(kSide - 1, 0)] - r));
        finite = finite && AllFinite(cloth);
        // Every node stays within the banner's reach of the poles: it came along.
        const Vec3 mid = 0.5f * (l + r);
        for (const Vec3& p : cloth.positions())
            worstSpread = std::max(worstSpread, glm::length(p - mid));
    }
    // The poles go 10 units a second, so a minute takes them to about z = 600; the bound leaves
    // one second of slack. It shows that the checks above were made on a moving cloth.
    EXPECT_GT(b.left->transform().position().z, 590.0f) << "the poles travelled";
    EXPECT_TRUE(finite);
    EXPECT_LT(worstPin, 1e-4f);
    // In the flat banner the farthest corner is sqrt(1 + 4), about 2.24, from the middle of the
    // poles, so 3 leaves room for some stretch but not for a cloth that is left behind.
    EXPECT_LT(worstSpread, 3.0f);
    // Dragged forward, it trails behind the poles.
    float meanZ = 0.0f;
    for (const Vec3& p : cloth.positions())
        meanZ += p.z / static_cast<float>(cloth.nodeCount());
    EXPECT_LT(meanZ, b.left->transform().position().z);
}

TEST(Cloth, DestroyingThePolesLetsItFallSafely) {
    // Destroy leaves the poles to be removed later, while DestroyImmediate takes them away between
    // two frames. The cloth must cope with a pin target that goes either way.
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case c : {Case{"destroyed", false}, Case{"destroyed at once", true}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        Banner b(w.world());
        w.RunFor(1.0f);
        // Node 0 is the corner pinned to the left pole. Checking that it is held at height 2 first
        // makes sure that the later fall comes from losing the pole.
        const float y = b.cloth->positions()[0].y;
        ASSERT_NEAR(y, 2.0f, 1e-4f);
        if (c.immediate) {
            w->DestroyImmediate(*b.left);
            w->DestroyImmediate(*b.right);
        } else {
            w->Destroy(*b.left);
            w->Destroy(*b.right);
        }
        w.RunFor(1.0f);
        EXPECT_TRUE(AllFinite(*b.cloth));
        // Free fall over one second is about 4.9, so a drop of 3 leaves room for the cloth's
        // damping.
        EXPECT_LT(b.cloth->positions()[0].y, y - 3.0f) << "the pinned corner fell too";
        // The cloth itself may go as well.
        w->Destroy(b.cloth->object());
        w.RunFor(0.1f);
    }
}

TEST(Cloth, AnUnpinnedClothFallsOntoABoxAndRestsOnIt) {
    struct Case {
        const char* name;
        bool layersApart;
    };
    for (const Case c : {Case{"meets the box", false}, Case{"layers set apart", true}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        // The sheet stays on layer 0 and the box goes on layer 9, so switching off this one pair
        // must let the sheet pass. That shows the cloth obeys the same layer rules as the bodies.
        if (c.layersApart) w->Service<Physics>().SetLayerCollision(0, 9, false);
        // The top is at y = 0 and reaches 2 from the middle each way, while the sheet reaches only
        // 1, so the sheet lands wholly on it and no edge hangs over.
        SceneObject& box = MakeBox(w.world(), "Box", {0, -0.5f, 0}, {4, 1, 4});
        box.SetLayer(9);
        SceneObject& o = w->CreateObject("Sheet");
        o.transform().SetPosition({0, 1, 0});
        auto& cloth = o.AddComponent<Cloth>();
        cloth.SetSize({2, 2});
        cloth.SetResolution(kSide, kSide);
        w.RunFor(3.0f);
        // This has to be a copy: the cloth's own positions change as the next half second runs,
        // and a reference would compare them with themselves.
        const std::vector<Vec3> before = cloth.positions();
        w.RunFor(0.5f);
        float lowest = 1e9f, highest = -1e9f, moved = 0.0f;
        for (int i = 0; i < cloth.nodeCount(); ++i) {
            const Vec3& p = cloth.positions()[static_cast<std::size_t>(i)];
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            moved = std::max(moved, glm::length(p - before[static_cast<std::size_t>(i)]));
        }
        if (c.layersApart) {
            EXPECT_LT(highest, -5.0f) << "fell through";
            // The checks below are for a sheet that lies on the box and would fail for one that
            // fell through.
            continue;
        }
        EXPECT_GE(lowest, -0.01f) << "nothing sank into the box";
        EXPECT_LE(highest, cloth.thickness() + 0.1f) << "it lies flat on the top";
        EXPECT_LT(moved, 0.02f) << "at rest";
        // A y of 0.9 allows a tilt of about 26 degrees; a sheet that landed folded over at this
        // corner would fail.
        EXPECT_GT(cloth.normals()[0].y, 0.9f);
    }
}

TEST(Cloth, ABallDroppedOnAHammockIsHeldAndPressesItDown) {
    test::TestWorld w;
    SceneObject& o = w->CreateObject("Hammock");
    auto& cloth = o.AddComponent<Cloth>();
    cloth.SetSize({2, 2});
    cloth.SetResolution(kSide, kSide);
    cloth.SetMass(0.5f);
    cloth.SetDamping(0.05f);
    const int corners[][2] = {{0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {kSide - 1, kSide - 1}};
    for (const auto& c : corners) {
        SceneObject& post = w->CreateObject("Post");
        // Each post is put where its node already is, so the pins start with no stretch. The node
        // positions can be read before any step, once size and resolution are set.
        post.transform().SetPosition(cloth.positions()[cloth.NodeIndex(c[0], c[1])]);
        cloth.AddPin(cloth.NodeIndex(c[0], c[1]), post, Vec3(0.0f));
    }
    SceneObject& ball = MakeBall(w.world(), "Ball", {0, 1.5f, 0}, 0.3f);
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetMass(0.2f);
    // It bounces on the cloth like on a trampoline, lower and lower, and never falls through.
    w.RunFor(3.0f);
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 120; ++f) {
        w.Frame();
        lowest = std::min(lowest, ball.transform().position().y);
        highest = std::max(highest, ball.transform().position().y);
        // UvAt finds the place on the cloth that belongs to the ball's centre, and PointAt gives
        // the position and normal there. The distance along the normal is then signed: near 0.3,
        // the ball's radius, when it lies on top, and negative once it is through.
        const ClothPoint under = cloth.PointAt(cloth.UvAt(ball.transform().position()));
        // Only the nodes meet the ball: between them it may dip a little into the surface.
        ASSERT_GT(glm::dot(ball.transform().position() - under.position, under.normal), 0.2f)
            << "on top";
    }
    EXPECT_GT(lowest, -1.0f) << "held up";
    EXPECT_LT(highest - lowest, 0.3f) << "settling";
    // The cloth starts flat at y = 0 with its corners held there, so a middle below -0.05 means
    // that it has given way.
    EXPECT_LT(cloth.PointAt({0.5f, 0.5f}).position.y, -0.05f) << "the cloth sags under it";
}

TEST(Cloth, PointsByTextureCoordinateFollowTheCloth) {
    test::TestWorld w;
    Banner b(w.world());
    Cloth& cloth = *b.cloth;
    // At rest, before any step: the patch centred on its object in the local x-z plane.
    const ClothPoint flat = cloth.PointAt({0.25f, 0.75f});
    // With size 2 and the object at (0, 2, 1): x is -1 + 0.25 * 2 = -0.5 and z is 1 - 1 + 0.75 * 2
    // = 1.5.
    EXPECT_NEAR(glm::length(flat.position - Vec3(-0.5f, 2.0f, 1.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(flat.normal.y, 1.0f, 1e-5f);
    // Fixes the order of NodeIndex's arguments: the first runs along u and the second along v.
    EXPECT_EQ(cloth.uvs()[cloth.NodeIndex(kSide - 1, 0)], Vec2(1.0f, 0.0f));
    // Each of the 11 * 11 cells is two triangles of three indices, 726 in all.
    EXPECT_EQ(cloth.triangles().size(), static_cast<std::size_t>((kSide - 1) * (kSide - 1) * 6));

    b.left->AddComponent<PoleMover>();
    b.right->AddComponent<PoleMover>();
    w.RunFor(2.0f);
    // A node's own coordinate gives the node; any coordinate comes back through UvAt.
    EXPECT_EQ(cloth.PointAt(cloth.uvs()[37]).position, cloth.positions()[37]);
    // The last pair lies outside the cloth and must be clamped to (1, 0), which is why the way
    // back is compared with the clamped coordinate and not with the one asked for.
    const Vec2 uvs[] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.93f, 0.27f}, {1.0f, 1.0f}, {2.0f, -1.0f}};
    for (const Vec2& uv : uvs) {
        SCOPED_TRACE(testing::PrintToString(std::vector<float>{uv.x, uv.y}));
        const ClothPoint p = cloth.PointAt(uv);
        const Vec2 back = cloth.UvAt(p.position);
        const Vec2 clamped = glm::clamp(uv, Vec2(0.0f), Vec2(1.0f));
        // 0.02 in texture coordinates is about 0.04 units on a cloth 2 wide, a fraction of a cell.
        EXPECT_LT(glm::length(back - clamped), 0.02f);
        EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-4f);
    }
}

TEST(Cloth, TwoRunsOfTheSameSceneGiveTheSameCloth) {
    // The lambda returns the positions by value, so they outlive the world that is torn down as it
    // ends. Both runs start from a fresh world and share nothing through it.
    const auto run = [] {
        test::TestWorld w;
        Banner b(w.world());
        b.left->AddComponent<PoleMover>();
        b.right->AddComponent<PoleMover>();
        // The poles pass z = 8 after 0.8 s of the 2 s run, so the cloth is carried past the hurdle
        // and a solid box is part of the scene that has to repeat.
        MakeBox(w.world(), "Hurdle", {0, 0.5f, 8}, {3, 0.5f, 0.5f});
        w.RunFor(2.0f);
        return b.cloth->positions();
    };
    const std::vector<Vec3> first = run();
    // The comparison is exact, so anything that differs from run to run, such as an order taken
    // from memory addresses, would show up here.
    EXPECT_EQ(first, run());
}

TEST(Cloth, ANewResolutionMidRunLaysTheClothOutAfresh) {
    test::TestWorld w;
    Banner b(w.world());
    w.RunFor(1.0f);
    b.cloth->SetResolution(5, 3);
    EXPECT_EQ(b.cloth->nodeCount(), 15);
    EXPECT_EQ(b.cloth->positions().size(), 15u);
    EXPECT_EQ(b.cloth->triangles().size(), 4u * 2u * 6u);
    // Read before another step runs: after a second of hanging, the far corner is back at the
    // object's height of 2.
    EXPECT_NEAR(b.cloth->PointAt({1, 1}).position.y, 2.0f, 1e-5f) << "flat again, where it stands";
    w.RunFor(1.0f);
    EXPECT_TRUE(AllFinite(*b.cloth));
    // Only the first pin is checked. Pins are given as node numbers, and 0 is corner (0, 0) in
    // both layouts, while the other number was worked out for the 12 by 12 one.
    EXPECT_NEAR(glm::length(b.cloth->positions()[0] - b.left->transform().position()), 0.0f, 1e-4f)
        << "node 0 is still pinned";
}

TEST(Cloth, APinOnANodeThatDoesNotExistIsReportedAndIgnored) {
    test::TestWorld w;
    SceneObject& pole = w->CreateObject("Pole");
    SceneObject& o = w->CreateObject("Flag");
    auto& cloth = o.AddComponent<Cloth>();
    cloth.SetResolution(4, 4);
    // A 4 by 4 cloth has nodes 0 to 15, so 99 is out of range. It is added first so that the
    // message names pins[0], and the valid pin after it shows that the bad one does not stop the
    // rest.
    cloth.AddPin(99, pole, Vec3(0.0f));
    cloth.AddPin(0, pole, Vec3(0.0f));
    w.RunFor(0.5f);
    EXPECT_NE(w.LogText().find("Cloth on 'Flag': pins[0] holds node 99"), std::string::npos)
        << w.LogText();
    // The pole stands at the origin and the pin has no offset, so the length of the node's
    // position is its distance from the pole.
    EXPECT_NEAR(glm::length(cloth.positions()[0]), 0.0f, 1e-4f) << "the valid pin holds";
    // Node 15 is the last one, with no pin of its own, so it must have dropped below the cloth's
    // starting height of 0.
    EXPECT_LT(cloth.positions()[15].y, -0.1f) << "the rest hangs";
}

} // namespace
} // namespace pa
