// The editor's free camera and what the scene view does with it: orbit, pan and zoom about a
// target, rays through screen points, picking the nearest mesh, and how far a handle drag moves.
#include "app/editor/EditorCamera.h"

#include "app/editor/EditSession.h"
#include "app/editor/EditorView.h"
#include "app/editor/HandleDrag.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderView.h"
#include "engine/visual/MeshRenderer.h"
#include "games/towers/Tower.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using pa::Vec2;
using pa::Vec3;
using pa::app::EditorCamera;

// Drives an EditorCamera through its public calls and checks the RenderView it hands back. The
// first test follows one camera through orbit, zoom and pan, so each step starts from the state
// the last one left. The second turns screen points into rays and lets PickObject choose among
// objects of a TestWorld. The third measures with WorldToPixel how an axis is drawn and feeds that
// length back to AxisDrag. The camera tests with pixels share one 800 by 600 view.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

TEST(EditorCamera, OrbitAndZoomKeepTheTargetAndPanMovesIt) {
    EditorCamera cam;
    // LookFrom gets no distance; the checks show the target lands 10 units ahead along +z, so a
    // fresh camera starts with a distance of 10.
    cam.LookFrom(Vec3(0.0f, 0.0f, -10.0f), pa::Quat(1, 0, 0, 0));
    EXPECT_NEAR(glm::distance(cam.target(), Vec3(0.0f)), 0.0f, 1e-4f);
    cam.Orbit(Vec2(300.0f, -100.0f)); // 90 degrees round, 30 up
    const pa::RenderView v = cam.View(pa::Color(0.0f));
    EXPECT_NEAR(glm::distance(v.position, cam.target()), 10.0f, 1e-3f);
    // After a quarter turn the camera looks along +x, so it sits on the -x side. Raised 30
    // degrees, its level distance shrinks to 10 * cos(30), giving x of about -8.66.
    EXPECT_NEAR(v.position.x, -10.0f * std::cos(glm::radians(-30.0f)), 1e-3f);
    cam.Zoom(2.0f);
    EXPECT_NEAR(cam.distance(), 10.0f * EditorCamera::kZoomStep * EditorCamera::kZoomStep, 1e-4f);
    // Straight above the target the height would equal the target's y plus the distance, so the
    // strict comparison keeps the view short of the pole.
    cam.Orbit(Vec2(0.0f, -10000.0f));
    EXPECT_LT(cam.View(pa::Color(0.0f)).position.y, cam.target().y + cam.distance())
        << "never over the top";
    const Vec3 before = cam.target();
    cam.Pan(Vec2(100.0f, 0.0f), kHeight);
    EXPECT_GT(glm::distance(before, cam.target()), 0.1f);
}

TEST(EditorCamera, ARayThroughTheCentreLooksAtTheTargetAndPicksTheNearestMesh) {
    pa::test::TestWorld tw;
    auto cube = [&](const char* name, Vec3 at) -> pa::SceneObject& {
        pa::SceneObject& o = tw->CreateObject(name);
        o.AddComponent<pa::MeshRenderer>();
        o.transform().SetPosition(at);
        return o;
    };
    pa::SceneObject& near = cube("Near", Vec3(0.0f, 0.0f, -3.0f));
    cube("Far", Vec3(0.0f, 0.0f, 3.0f));
    pa::SceneObject& side = cube("Side", Vec3(4.0f, 0.0f, 0.0f));
    // This object is only 4 units from the camera against 7 for Near, but it has no MeshRenderer,
    // so picking must pass through it.
    tw->CreateObject("Empty").transform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));

    EditorCamera cam;
    cam.LookFrom(Vec3(0.0f, 0.0f, -10.0f), pa::Quat(1, 0, 0, 0));
    const pa::Ray centre = cam.ScreenRay(Vec2(kWidth / 2.0f, kHeight / 2.0f), kWidth, kHeight);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-4f);
    EXPECT_EQ(pa::app::PickObject(tw->ActiveScene(), centre), &near) << "nearest, and no empty";

    const pa::RenderView view = cam.View(pa::Color(0.0f));
    // WorldToPixel and ScreenRay must be inverses: the pixel Side's centre is drawn at has to give
    // a ray that hits Side again.
    const Vec3 p = view.WorldToPixel(side.transform().position(), kWidth, kHeight);
    EXPECT_EQ(
        pa::app::PickObject(tw->ActiveScene(), cam.ScreenRay(Vec2(p.x, p.y), kWidth, kHeight)),
        &side);
    EXPECT_EQ(
        pa::app::PickObject(tw->ActiveScene(), cam.ScreenRay(Vec2(5.0f, 5.0f), kWidth, kHeight)),
        nullptr);
    near.SetActive(false);
    EXPECT_NE(pa::app::PickObject(tw->ActiveScene(), centre), &near);
}

// A label panel of scale 0 in front of the camera has no inverse; its NaNs once read as a hit at
// distance 0, so every click picked it.
TEST(EditorCamera, PickingPassesOverFlattenedObjectsToWhatIsUnderThePointer) {
    pa::test::TestWorld tw;
    EditorCamera cam;
    cam.LookFrom(Vec3(0.0f, 0.0f, -10.0f), pa::Quat(1, 0, 0, 0));
    const pa::Ray centre = cam.ScreenRay(Vec2(kWidth / 2.0f, kHeight / 2.0f), kWidth, kHeight);
    pa::SceneObject& cube = tw->CreateObject("Cube");
    cube.AddComponent<pa::MeshRenderer>();
    cube.transform().SetPosition(Vec3(0.0f, 0.0f, 2.0f));
    const Vec3 flat[] = {Vec3(0.0f), Vec3(0.0f, 1.0f, 1.0f), Vec3(1.0f, 1.0f, 0.0f),
                         Vec3(1e-9f, 1e-9f, 1e-9f)};
    for (const Vec3& scale : flat) {
        pa::SceneObject& badge = tw->CreateObject("Badge");
        badge.AddComponent<pa::MeshRenderer>();
        badge.transform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
        badge.transform().SetLocalScale(scale);
        EXPECT_EQ(pa::app::PickObject(tw->ActiveScene(), centre), &cube) << scale.x << scale.z;
        EXPECT_EQ(pa::app::PickObject(tw->ActiveScene(),
                                      cam.ScreenRay(Vec2(5.0f, 5.0f), kWidth, kHeight)),
                  nullptr)
            << "beside every object nothing is picked";
        badge.SetActive(false);
    }
}

// In a shipped tower level, seen from where the editor opens, a click on a tower picks that tower
// or a part of it (its hidden label panels, flattened to scale 0, once took every click).
TEST(EditorCamera, AClickOnATowerOfAShippedLevelPicksThatTower) {
    std::string error;
    auto s =
        pa::app::EditSession::Open(pa::AssetDatabase::DefaultRoot(), "towers", "Level2", error);
    ASSERT_TRUE(s) << error;
    const pa::app::EditorView view(*s);
    const pa::RenderView rv = view.camera().View(pa::Color(0.0f));
    int towers = 0;
    std::function<void(pa::SceneObject&)> visit = [&](pa::SceneObject& o) {
        if (o.GetComponent<Tower>() && o.activeInHierarchy()) {
            const Vec3 p = rv.WorldToPixel(o.transform().position(), kWidth, kHeight);
            const pa::SceneObject* hit = pa::app::PickObject(
                s->scene(), view.camera().ScreenRay(Vec2(p.x, p.y), kWidth, kHeight));
            const pa::SceneObject* at = hit;
            while (at && at != &o)
                at = at->parent();
            EXPECT_EQ(at, &o) << o.name() << " picked " << (hit ? hit->name() : "nothing");
            ++towers;
        }
        for (pa::SceneObject* c : o.children())
            visit(*c);
    };
    for (pa::SceneObject* r : s->scene().roots())
        visit(*r);
    EXPECT_GE(towers, 3);
}

// A drag of the handle with two towers selected moves both by one offset, as one undoable step.
TEST(EditorCamera, AHandleDragMovesEverySelectedObjectAsOneStep) {
    std::string error;
    auto s =
        pa::app::EditSession::Open(pa::AssetDatabase::DefaultRoot(), "towers", "Level2", error);
    ASSERT_TRUE(s) << error;
    pa::app::EditorView view(*s);
    std::vector<pa::SceneObject*> towers;
    std::function<void(pa::SceneObject&)> visit = [&](pa::SceneObject& o) {
        if (o.GetComponent<Tower>() && o.activeInHierarchy()) towers.push_back(&o);
        for (pa::SceneObject* c : o.children())
            visit(*c);
    };
    for (pa::SceneObject* r : s->scene().roots())
        visit(*r);
    ASSERT_GE(towers.size(), 2u);
    s->Select(towers[0]);
    s->ToggleInSelection(*towers[1]);
    const Vec3 before[2] = {towers[0]->transform().position(), towers[1]->transform().position()};
    // Names, not the objects: the release rebuilds the world, whose objects are new ones.
    const std::string names[2] = {towers[0]->name(), towers[1]->name()};
    ASSERT_NE(names[0], names[1]);

    // Press on the drawn x axis of the handle, drag along it by twice its unit length, release.
    const pa::RenderView rv = view.camera().View(pa::Color(0.0f));
    const Vec3 a = rv.WorldToPixel(before[0], kWidth, kHeight);
    const Vec3 b = rv.WorldToPixel(before[0] + Vec3(1, 0, 0), kWidth, kHeight);
    const Vec2 along(b.x - a.x, b.y - a.y);
    const Vec2 press = Vec2(a.x, a.y) + glm::normalize(along) * 40.0f;
    auto event = [&](pa::InputEvent::Kind kind, const Vec2& p) {
        pa::InputEvent e;
        e.kind = kind;
        e.x = p.x;
        e.y = p.y;
        view.HandleEvent(e, false, kWidth, kHeight);
    };
    event(pa::InputEvent::Kind::MouseDown, press);
    event(pa::InputEvent::Kind::MouseMove, press + along * 2.0f);
    event(pa::InputEvent::Kind::MouseUp, press + along * 2.0f);

    auto positionOf = [&](const std::string& name) {
        std::vector<Vec3> out;
        std::function<void(pa::SceneObject&)> find = [&](pa::SceneObject& o) {
            if (o.name() == name && o.GetComponent<Tower>())
                out.push_back(o.transform().position());
            for (pa::SceneObject* c : o.children())
                find(*c);
        };
        for (pa::SceneObject* r : s->scene().roots())
            find(*r);
        return out.empty() ? Vec3(0.0f) : out.front();
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(glm::distance(positionOf(names[i]) - before[i], Vec3(2, 0, 0)), 1e-3f)
            << names[i];
    }
    EXPECT_EQ(s->UndoLabel(), "Move 2 objects");
    ASSERT_TRUE(s->Undo());
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(glm::distance(positionOf(names[i]), before[i]), 1e-5f) << "one step";
}

TEST(EditorCamera, AHandleDragAlongTheDrawnAxisByItsLengthMovesOneUnit) {
    EditorCamera cam;
    cam.LookFrom(Vec3(0.0f, 5.0f, -10.0f), pa::LookRotation(Vec3(0.0f, -5.0f, 10.0f)));
    const pa::RenderView view = cam.View(pa::Color(0.0f));
    const Vec3 origin(1.0f, 0.0f, 2.0f);
    const Vec3 a = view.WorldToPixel(origin, kWidth, kHeight);
    const Vec3 b = view.WorldToPixel(origin + Vec3(1, 0, 0), kWidth, kHeight);
    // The view direction has no x part, so points along this axis share one depth and two units
    // cover exactly twice the pixels of one.
    const Vec2 along(b.x - a.x, b.y - a.y);
    EXPECT_NEAR(pa::app::AxisDrag(view, origin, Vec3(1, 0, 0), along * 2.0f, kWidth, kHeight), 2.0f,
                1e-3f);
    EXPECT_NEAR(
        pa::app::AxisDrag(view, origin, Vec3(1, 0, 0), Vec2(-along.y, along.x), kWidth, kHeight),
        0.0f, 1e-3f)
        << "across the axis moves nothing";
    // An axis seen end-on cannot be dragged.
    EXPECT_EQ(pa::app::AxisDrag(view, origin, view.rotation * pa::kForward, Vec2(50, 50), kWidth,
                                kHeight),
              0.0f);
}

} // namespace

namespace {

// A handle drag moves, turns or scales from where it began; with Ctrl held it lands on steps.
TEST(HandleDrag, ADragMovesTurnsAndScalesAndCtrlSnapsItToSteps) {
    using pa::app::HandleMode;
    pa::app::Placement start;
    start.position = Vec3(0.2f, 1.0f, 0.0f);
    start.scale = Vec3(1.0f, 1.0f, 1.0f);
    struct Case {
        HandleMode mode;
        float amount;
        bool snap;
        Vec3 position;
        float turnDegrees; // about y
        float scaleY;
    };
    const Case cases[] = {
        {HandleMode::Move, 0.33f, false, Vec3(0.2f, 1.33f, 0.0f), 0.0f, 1.0f},
        {HandleMode::Move, 0.33f, true, Vec3(0.2f, 1.5f, 0.0f), 0.0f, 1.0f},
        {HandleMode::Move, 0.2f, true, Vec3(0.2f, 1.0f, 0.0f), 0.0f, 1.0f},
        {HandleMode::Rotate, 0.2f, false, Vec3(0.2f, 1.0f, 0.0f), 18.0f, 1.0f},
        {HandleMode::Rotate, 0.2f, true, Vec3(0.2f, 1.0f, 0.0f), 15.0f, 1.0f},
        {HandleMode::Rotate, 0.05f, true, Vec3(0.2f, 1.0f, 0.0f), 0.0f, 1.0f},
        {HandleMode::Scale, 0.27f, false, Vec3(0.2f, 1.0f, 0.0f), 0.0f, 1.27f},
        {HandleMode::Scale, 0.27f, true, Vec3(0.2f, 1.0f, 0.0f), 0.0f, 1.3f},
        {HandleMode::Scale, -5.0f, true, Vec3(0.2f, 1.0f, 0.0f), 0.0f, 0.001f},
    };
    for (const Case& c : cases) {
        const auto p = pa::app::Dragged(start, c.mode, 1, c.amount, c.snap);
        EXPECT_LT(glm::distance(p.position, c.position), 1e-5f) << c.amount << c.snap;
        EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), c.turnDegrees, 1e-3f);
        EXPECT_NEAR(p.scale.y, c.scaleY, 1e-5f);
        EXPECT_EQ(p.scale.x, 1.0f);
    }
}

// With several objects selected the handle acts on all of them at once: moving shifts each by
// the first one's offset in the world, in its own parent's frame; turning and scaling act on each
// about its own pivot.
TEST(HandleDrag, ASelectionMovesByOneOffsetAndTurnsAndScalesEachAboutItsOwnPivot) {
    using pa::app::DragStart;
    using pa::app::HandleMode;
    DragStart first;
    first.start.position = Vec3(0.2f, 1.0f, 0.0f);
    DragStart scaledParent; // under a parent scaled 2x and turned 90 degrees about y
    scaledParent.start.position = Vec3(1.0f, 0.0f, 3.0f);
    scaledParent.parentToWorld = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0)) *
                                 glm::scale(glm::mat4(1.0f), Vec3(2.0f));
    DragStart flat;
    flat.start.position = Vec3(5.0f);
    flat.parentToWorld = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 0.0f, 1.0f));
    const std::vector<DragStart> group{first, scaledParent, flat};

    // Moving along x by 0.33 with the snap: the first lands on 0.5 (an offset of 0.3 in the world).
    auto moved = pa::app::DraggedGroup(group, HandleMode::Move, 0, 0.33f, true);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_LT(glm::distance(moved[0].position, Vec3(0.5f, 1.0f, 0.0f)), 1e-5f);
    const Vec3 world = Vec3(scaledParent.parentToWorld *
                            pa::Vec4(moved[1].position - scaledParent.start.position, 0.0f));
    EXPECT_LT(glm::distance(world, Vec3(0.3f, 0.0f, 0.0f)), 1e-5f)
        << "the same offset in the world";
    EXPECT_EQ(moved[2].position, flat.start.position) << "no inverse: it stays";

    auto turned = pa::app::DraggedGroup(group, HandleMode::Rotate, 1, 0.5f, true);
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(turned[i].position, group[i].start.position) << "each turns about itself";
        EXPECT_NEAR(glm::degrees(glm::angle(turned[i].rotation)), 45.0f, 1e-3f);
    }
    auto scaled = pa::app::DraggedGroup(group, HandleMode::Scale, 2, 0.5f, false);
    for (const auto& p : scaled)
        EXPECT_EQ(p.scale, Vec3(1.0f, 1.0f, 1.5f));
    EXPECT_TRUE(pa::app::DraggedGroup({}, HandleMode::Move, 0, 1.0f, false).empty());
}

// The grid drawn while Ctrl is held lies where a snapped drag lands: lines every half unit in the
// parent's frame, two of them through the object's snapped place, in the plane of the drag.
TEST(HandleDrag, TheSnapGridRunsThroughTheSnappedPlaceInThePlaneOfTheDrag) {
    const pa::Mat4 parent = glm::translate(glm::mat4(1.0f), Vec3(10.0f, 0.0f, 0.0f));
    const Vec3 local(0.3f, 1.0f, 0.7f);
    for (int axis : {0, 1, 2}) {
        const auto lines = pa::app::SnapGridLines(parent, local, axis, 2);
        ASSERT_EQ(lines.size(), 10u);
        int through = 0;
        for (const auto& l : lines) {
            const Vec3 a = l.from - Vec3(10.0f, 0.0f, 0.0f); // back into the parent's frame
            const Vec3 b = l.to - Vec3(10.0f, 0.0f, 0.0f);
            // Constant on one axis of the plane, at a multiple of the step, and the normal's
            // coordinate is the object's own.
            const int normal = axis == 1 ? 2 : 1;
            EXPECT_FLOAT_EQ(a[normal], local[normal]);
            EXPECT_FLOAT_EQ(b[normal], local[normal]);
            const int fixed = a.x == b.x ? 0 : (axis == 1 ? 1 : 2);
            EXPECT_NEAR(std::remainder(a[fixed], pa::app::kMoveSnap), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::distance(a, b), 2.0f, 1e-5f) << "two cells to each side";
            if (l.throughObject) {
                ++through;
                const Vec3 snapped =
                    pa::app::Dragged({local}, pa::app::HandleMode::Move, fixed, 0.0f, true)
                        .position;
                EXPECT_FLOAT_EQ(a[fixed], snapped[fixed]) << "axis " << axis;
            }
        }
        EXPECT_EQ(through, 2);
    }
}

} // namespace
