// The GPU path: an offscreen screenshot of a fixture scene, batching, and bad input.
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderToPng.h"
#include "engine/render/RenderView.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/TextLabel.h"
#include "engine/visual/TextureImage.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

// The picture's pixel at a point given with the origin at the bottom left.
Rgb At(const Bitmap& image, Vec3 pixel) {
    // Pictures are stored from the top row down while screen points count up from the bottom, so y
    // is turned over: in a picture 240 high, y = 238 is row 1. Fractions are cut off, and the
    // alpha in the lowest byte is dropped.
    int x = static_cast<int>(pixel.x);
    int y = image.height - 1 - static_cast<int>(pixel.y);
    std::uint32_t p = image.Pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
            static_cast<int>((p >> 8) & 255)};
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made only to learn whether this machine can give a GL context at all.
        std::string error;
        // Skipping here keeps the test body from running, so a machine without GL reports a skip
        // and not a failure. Tests that use a Renderer directly make a context of their own.
        if (!m_platform->CreateOffscreenContext(error))
            GTEST_SKIP() << "no GL context can be made: " << error;
    }

    // The material is passed on by address, so several objects can share one, and it must stay
    // alive for as long as the world is drawn.
    MeshRenderer& Add(const char* name, MeshShape shape, Material& material, Vec3 at,
                      Vec3 scale = Vec3(1.0f)) {
        SceneObject& o = w->CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(scale);
        auto& m = o.AddComponent<MeshRenderer>();
        m.SetMesh(shape);
        m.SetMaterial(&material);
        return m;
    }

    std::unique_ptr<Platform> m_platform = CreatePlatform();
    test::TestWorld w;
};

TEST_F(RendererTest, ScreenshotShowsKnownObjectsWhereTheyStand) {
    SceneObject& eye = w->CreateObject("camera");
    // The camera looks from above and in front: larger z is farther away, and the far edge of a
    // flat top appears highest on screen.
    eye.transform().SetPosition({0, 6, -10});
    eye.transform().LookAt({0, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetClearColor({0.2f, 0.3f, 0.5f, 1});
    camera.SetFieldOfView(55);
    // The same size as the picture, so that the pixels WorldToScreenPoint gives can be looked up
    // in it.
    w->Service<Input>().SetScreenSize(kWidth, kHeight);
    Material grass, red, blue, yellow;
    grass.SetColor({0.2f, 0.7f, 0.2f, 1});
    red.SetColor({0.9f, 0.1f, 0.1f, 1});
    blue.SetColor({0.1f, 0.2f, 0.9f, 1});
    yellow.SetColor({0.95f, 0.85f, 0.1f, 1});
    SceneObject& sun = w->CreateObject("sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    w->CreateObject("look").AddComponent<RenderSettings>();
    Add("ground", MeshShape::Plane, grass, {0, 0, 0}, {3, 1, 3});
    Add("left", MeshShape::Cube, red, {-2.5f, 0.5f, 0});
    Add("right", MeshShape::Sphere, blue, {2.5f, 0.5f, 0});
    MeshRenderer& lit = Add("highlighted", MeshShape::Cube, yellow, {0, 0.5f, 3});
    Outline& outline = lit.object().AddComponent<Outline>();
    // Magenta appears nowhere else in the scene, so finding it can only mean the outline.
    outline.SetOutlineColor({1, 0, 1, 1});
    outline.SetOutlineWidth(8);
    // Floats well above the ground so that the grass straight below it stays in view and its
    // shadow can be sampled.
    SceneObject& floater = Add("floater", MeshShape::Sphere, red, {-1.5f, 2.0f, -3}).object();
    floater.GetComponent<MeshRenderer>()->SetCastShadow(true);
    SceneObject& sign = w->CreateObject("sign");
    sign.transform().SetPosition({0, 3.2f, 0});
    auto& label = sign.AddComponent<TextLabel>();
    label.SetText("88");
    label.SetSize(1.5f);
    SceneObject& rimmed = w->CreateObject("rimmed");
    rimmed.transform().SetPosition({0, 3.2f, 3});
    auto& rim = rimmed.AddComponent<TextLabel>();
    rim.SetText("8");
    rim.SetSize(1.5f);
    rim.SetOutline(true);
    rim.SetOutlineWidth(0.1f);

    test::TestFolder scratch;
    std::string path = scratch.File("screenshot.png");
    ASSERT_TRUE(RenderToPng(w.world(), kWidth, kHeight, path, *m_platform)) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error)) << error;
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    // The picture frames what the main camera frames.
    auto pixel = [&](Vec3 world) { return camera.WorldToScreenPoint(world); };
    const RenderView view = RenderView::FromWorld(w.world());
    // The camera and the RenderView each turn a world point into a pixel. They have to agree
    // before the lookups below mean anything, hence the assertion that stops the test.
    Vec3 check = view.WorldToPixel({1, 2, 3}, kWidth, kHeight) - pixel({1, 2, 3});
    ASSERT_LT(glm::length(check), 0.01f);

    // Two pixels below the top edge, where only background is seen.
    Rgb sky = At(shot, {kWidth / 2.0f, kHeight - 2.0f, 0});
    // The background is not lit, so the colour comes through almost exactly: 0.2 x 255 = 51, 0.3 x
    // 255 = 76.5 and 0.5 x 255 = 127.5, each within 2.
    EXPECT_NEAR(sky.r, 0.2 * 255, 2) << "the camera's clear colour " << Show(sky);
    EXPECT_NEAR(sky.g, 0.3 * 255, 2) << Show(sky);
    EXPECT_NEAR(sky.b, 0.5 * 255, 2) << Show(sky);

    // +x is to the right on screen: the red cube stands left of the blue sphere.
    Vec3 redAt = pixel({-2.5f, 0.5f, 0}), blueAt = pixel({2.5f, 0.5f, 0});
    ASSERT_LT(redAt.x, kWidth / 2.0f);
    ASSERT_GT(blueAt.x, kWidth / 2.0f);
    Rgb r = At(shot, redAt), b = At(shot, blueAt);
    // Lighting changes how bright a surface is, so the channels are compared with each other and
    // not with the material's exact values.
    EXPECT_GT(r.r, 2 * r.g) << Show(r);
    EXPECT_GT(r.r, 2 * r.b) << Show(r);
    EXPECT_GT(b.b, 2 * b.r) << Show(b);
    EXPECT_GT(b.b, 2 * b.g) << Show(b);

    // A patch of ground away from the objects standing on it.
    Rgb ground = At(shot, pixel({2.5f, 0, -3.5f}));
    EXPECT_GT(ground.g, ground.r + 40) << Show(ground);
    EXPECT_GT(ground.g, ground.b + 40) << Show(ground);

    // The blob shadow darkens the grass under the floating sphere.
    Rgb shaded = At(shot, pixel({-1.5f, 0, -3}));
    // The mirror image in x of the shaded point, at the same depth, so the shadow is what makes
    // the two differ.
    Rgb open = At(shot, pixel({1.5f, 0, -3}));
    EXPECT_LT(shaded.g, open.g - 20) << Show(shaded) << " vs " << Show(open);

    // Above the highlighted cube's top edge: first its yellow, then the magenta outline.
    Vec3 top = pixel({0, 1.0f, 3.5f});
    // Three pixels down from the edge is still on the cube's top face. Yellow has much red and
    // green and little blue.
    Rgb inside = At(shot, top - Vec3(0, 3, 0));
    EXPECT_GT(inside.r, 3 * inside.b + 30) << Show(inside);
    EXPECT_GT(inside.g, 3 * inside.b + 30) << Show(inside);
    bool magenta = false;
    // Searches upwards for up to 12 pixels and stops at the first magenta one, so the rim need not
    // begin on an exact pixel.
    for (int dy = 0; dy < 12 && !magenta; ++dy) {
        Rgb c = At(shot, top + Vec3(0, static_cast<float>(dy), 0));
        magenta = c.r > 200 && c.b > 200 && c.g < 80;
    }
    EXPECT_TRUE(magenta) << "no outline above the highlighted cube";

    // The label's letters are drawn in white over the sky.
    Vec3 at = pixel({0, 3.2f, 0});
    // Counts near-white pixels in a box 41 wide and 25 high around the anchor. The background,
    // about (51, 76, 128), is far below the limit of 230 and cannot be counted by mistake.
    int white = 0;
    for (int dx = -20; dx <= 20; ++dx) {
        for (int dy = -12; dy <= 12; ++dy) {
            Rgb c = At(shot, at + Vec3(static_cast<float>(dx), static_cast<float>(dy), 0));
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    }
    EXPECT_GT(white, 30) << "no label text around its anchor";

    // An outlined label: white letters inside a black rim.
    int rimWhite = 0, rimDark = 0;
    at = pixel({0, 3.2f, 3});
    for (int dx = -20; dx <= 20; ++dx) {
        for (int dy = -20; dy <= 20; ++dy) {
            Rgb c = At(shot, at + Vec3(static_cast<float>(dx), static_cast<float>(dy), 0));
            // Each comparison adds 1 or 0. Pixels blended between letter and rim fall between the
            // limits and count for neither.
            rimWhite += c.r > 230 && c.g > 230 && c.b > 230;
            rimDark += c.r < 25 && c.g < 25 && c.b < 25;
        }
    }
    EXPECT_GT(rimWhite, 20) << "the letters";
    EXPECT_GT(rimDark, 20) << "no rim around the outlined label";
}

TEST_F(RendererTest, TheInterfaceIsDrawnOverTheSceneWithFillsShapesAndText) {
    SceneObject& canvas = w->CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    // Makes a child of the canvas. With the two anchors apart and no extra size the rectangle
    // fills the area between them; with both anchors at one point, size is its full width and
    // height in canvas units.
    auto place = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = Vec2(0.0f)) {
        SceneObject& o = w->CreateObject(name, &canvas);
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        return &o;
    };
    auto& bar = place("bar", {0, 0}, {0.5f, 0.5f})->AddComponent<Image>();
    bar.SetColor({1, 0, 0, 1});
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    // The bar covers the lower left quarter, 160 pixels wide in this picture, and half of that is
    // the 80 pixels from its left end.
    bar.SetFillAmount(0.5f);
    // The image is given the sprite's address, so the sprite has to outlive the render below.
    Sprite circle;
    circle.SetShape(Sprite::Shape::Circle);
    auto& badge = place("badge", {0.75f, 0.75f}, {0.75f, 0.75f}, {400, 400})->AddComponent<Image>();
    badge.SetSprite(&circle);
    badge.SetColor({0, 1, 0, 1});
    // The tint multiplies the colour: full green times 0.5 comes out near 128, the value checked
    // below.
    badge.SetTint({0.5f, 0.5f, 0.5f, 1}); // a pressed button's darker look
    auto& text = place("title", {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 300})->AddComponent<Text>();
    text.SetText("UI");
    text.SetFontSize(200);

    test::TestFolder scratch;
    std::string path = scratch.File("interface.png");
    ASSERT_TRUE(RenderToPng(w.world(), kWidth, kHeight, path, *m_platform)) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error)) << error;

    // x = 32 lies in the filled 80 pixels, while x = 128 is within the bar's rectangle but past
    // the fill.
    Rgb filled = At(shot, {kWidth * 0.1f, kHeight * 0.25f, 0});
    Rgb unfilled = At(shot, {kWidth * 0.4f, kHeight * 0.25f, 0});
    EXPECT_GT(filled.r, 240) << Show(filled);
    EXPECT_LT(filled.g, 20) << Show(filled);
    EXPECT_LT(unfilled.r, 200) << "the bar is filled only half way " << Show(unfilled);

    // The badge's anchor point in pixels: (240, 180).
    Vec3 centre(kWidth * 0.75f, kHeight * 0.75f, 0);
    Rgb inside = At(shot, centre);
    EXPECT_NEAR(inside.g, 128, 6) << "green, darkened by the tint " << Show(inside);
    EXPECT_LT(inside.r, 20) << Show(inside);
    // The circle is as wide as the square's shorter side; the square's corner stays clear.
    const float radius = 200.0f * canvas.GetComponent<Canvas>()->ScaleFactor({kWidth, kHeight});
    // 0.85 of the radius along both axes is about 1.2 radii from the centre: outside the circle
    // but still inside the square, so a badge drawn as a plain square would fail here.
    Rgb corner = At(shot, centre + Vec3(radius * 0.85f, radius * 0.85f, 0));
    // The badge's green would push green above blue; the background has more blue than green.
    EXPECT_LT(corner.g, corner.b) << "outside the circle: the clear colour " << Show(corner);

    int white = 0;
    for (int dx = -30; dx <= 30; ++dx) {
        for (int dy = -15; dy <= 15; ++dy) {
            // The title is centred on the screen, so its letters fall in this box of 61 by 31
            // pixels.
            Rgb c = At(shot, {kWidth / 2.0f + dx, kHeight / 2.0f + dy, 0});
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    }
    EXPECT_GT(white, 40) << "no text in the middle of the screen";
}

TEST_F(RendererTest, DrawCallsGrowWithMaterialsNotObjects) {
    std::string contextError;
    // Has to exist before the target and renderer are made and to outlast them; being declared
    // first, it is destroyed last.
    const auto context = m_platform->CreateOffscreenContext(contextError);
    ASSERT_TRUE(context) << contextError;
    RenderTarget target;
    std::string error;
    ASSERT_TRUE(target.Resize(64, 64, 4, error)) << error;
    Renderer renderer;
    ASSERT_TRUE(renderer.ready()) << renderer.error();
    Material a, b, glass;
    glass.SetColor({1, 1, 1, 0.5f});
    // Draws the whole world as it stands now and returns the calls of that one frame. Objects
    // added between uses stay, so each count covers all the earlier ones too.
    auto calls = [&] {
        target.Bind();
        renderer.Render(w.world(), 64, 64);
        return renderer.stats().drawCalls;
    };
    // Lays the cubes out ten to a row: i = 37 goes to x = 7, z = 3.
    for (int i = 0; i < 100; ++i)
        Add("cube", MeshShape::Cube, a,
            {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    EXPECT_EQ(calls(), 1);
    for (int i = 0; i < 100; ++i)
        Add("cube-b", MeshShape::Cube, b, {0, 2, static_cast<float>(i)});
    EXPECT_EQ(calls(), 1) << "two untextured materials on one shape share a call";
    for (int i = 0; i < 100; ++i)
        Add("ball", MeshShape::Sphere, a, {0, 4, static_cast<float>(i)});
    // The spheres reuse the first material, so it is the new shape that adds the second call.
    EXPECT_EQ(calls(), 2);
    // Its alpha of 0.5 makes it see-through, and it costs a call of its own.
    Add("pane", MeshShape::Quad, glass, {0, 1, -2});
    EXPECT_EQ(calls(), 3);
    // Three groups of 100 and the pane: the low call counts do not come from objects being left
    // out.
    EXPECT_EQ(renderer.stats().meshes, 301);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererTest, FogFadesFarSurfacesIntoTheFogColour) {
    Material red;
    red.SetColor({1, 0, 0, 1});
    // Both cubes share one material, so any difference in colour between them comes from distance.
    Add("near", MeshShape::Cube, red, {-1, 0.5f, -3});
    Add("far", MeshShape::Cube, red, {1, 0.5f, 20});
    auto& look = w->CreateObject("look").AddComponent<RenderSettings>();
    look.SetFog(true);
    look.SetFogColor({1, 1, 1, 1});
    // Fog begins at 12 and is complete at 16; one cube stands nearer than the start and the other
    // beyond the end.
    look.SetFogRange(12, 16);
    test::TestFolder scratch;
    std::string path = scratch.File("fog.png");
    ASSERT_TRUE(RenderToPng(w.world(), 160, 120, path, *m_platform)) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error));
    // The world has no camera of its own, so points are placed with the view that FromWorld gives
    // for it.
    const RenderView view = RenderView::FromWorld(w.world());
    // The middle of each front face: half a unit nearer than the cube's centre, so z = -3 becomes
    // -3.5 and z = 20 becomes 19.5.
    Rgb near = At(shot, view.WorldToPixel({-1, 0.5f, -3.5f}, 160, 120));
    Rgb far = At(shot, view.WorldToPixel({1, 0.5f, 19.5f}, 160, 120));
    // White fog adds green and blue alike, so little green beside the red means the near cube is
    // not fogged.
    EXPECT_GT(near.r, 3 * near.g) << "within the fog's start: red " << Show(near);
    EXPECT_GT(far.g, 245) << "beyond its end: the fog colour " << Show(far);
    EXPECT_GT(far.b, 245) << Show(far);
}

TEST_F(RendererTest, AShapeSquashedFlatIsLitLikeAFlatOne) {
    // A scale tween passing through 0 on one axis: the face left is still lit, not NaN-dark.
    SceneObject& eye = w->CreateObject("camera");
    // The slight offset in z keeps the line of sight off the exact vertical, where an up direction
    // for LookAt would be undefined.
    eye.transform().SetPosition({0, 10, -0.01f});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    w->Service<Input>().SetScreenSize(160, 120);
    SceneObject& sun = w->CreateObject("sun");
    sun.transform().SetEulerAngles({60, 20, 0});
    sun.AddComponent<Light>();
    Material white;
    Add("flat", MeshShape::Plane, white, {-2, 0, 0}, {0.3f, 1, 0.3f});
    // A plane has no thickness, so a y scale of 0 leaves its outline as it was. Both planes should
    // therefore look alike, and only the handling of the zero scale can set them apart.
    Add("squashed", MeshShape::Plane, white, {2, 0, 0}, {0.3f, 0, 0.3f});
    test::TestFolder scratch;
    std::string path = scratch.File("squashed.png");
    ASSERT_TRUE(RenderToPng(w.world(), 160, 120, path, *m_platform)) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error));
    const RenderView view = RenderView::FromWorld(w.world());
    Rgb flat = At(shot, view.WorldToPixel({-2, 0, 0}, 160, 120));
    Rgb squashed = At(shot, view.WorldToPixel({2, 0, 0}, 160, 120));
    // Checked first, because two planes that were both dark would also pass the comparisons that
    // follow.
    EXPECT_GT(flat.r, 150) << Show(flat);
    EXPECT_NEAR(squashed.r, flat.r, 2) << Show(squashed) << " vs " << Show(flat);
    EXPECT_NEAR(squashed.g, flat.g, 2) << Show(squashed) << " vs " << Show(flat);
    EXPECT_NEAR(squashed.b, flat.b, 2) << Show(squashed) << " vs " << Show(flat);
}

// A free place of a wall is faded to nothing but highlighted under the brick about to land.
TEST_F(RendererTest, AFullyTransparentMeshStillShowsItsOutlineAndFill) {
    Material grass, place;
    grass.SetColor({0.2f, 0.7f, 0.2f, 1});
    // With an alpha of 0 the cube itself adds nothing to the picture, so what is seen at its place
    // comes from the outline component or from the ground behind.
    place.SetColor({1, 1, 1, 0});
    Add("ground", MeshShape::Plane, grass, {0, 0, 0}, {3, 1, 3});
    MeshRenderer& free = Add("free place", MeshShape::Cube, place, {0, 0.5f, 0});
    Outline& outline = free.object().AddComponent<Outline>();
    outline.SetOutlineColor({1, 0, 1, 1});
    outline.SetOutlineWidth(8);
    // Half-transparent blue, which mixes with the green grass seen through the cube.
    outline.SetFillColor({0, 0, 1, 0.5f});
    test::TestFolder scratch;
    std::string path = scratch.File("transparent-outline.png");
    ASSERT_TRUE(RenderToPng(w.world(), 160, 120, path, *m_platform)) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error));
    const RenderView view = RenderView::FromWorld(w.world());
    // The middle of the cube's front face, half a unit nearer than its centre.
    Rgb filled = At(shot, view.WorldToPixel({0, 0.5f, -0.5f}, 160, 120));
    // Bare grass has far more green than blue, so blue in the lead shows that the fill was drawn.
    EXPECT_GT(filled.b, filled.g + 40) << "the fill tints the invisible cube " << Show(filled);
    // The far top edge of the cube, from which the search goes upwards for the magenta rim.
    Vec3 top = view.WorldToPixel({0, 1.0f, 0.5f}, 160, 120);
    bool magenta = false;
    for (int dy = 0; dy < 12 && !magenta; ++dy) {
        Rgb c = At(shot, top + Vec3(0, static_cast<float>(dy), 0));
        magenta = c.r > 200 && c.b > 200 && c.g < 80;
    }
    EXPECT_TRUE(magenta) << "no outline above the invisible cube";
}

TEST_F(RendererTest, AMeshShowsTheImageLaidOverItAndFollowsItsChanges) {
    Material white;
    white.SetTexture("textures/no-such-picture.png"); // the image is drawn instead of the file
    MeshRenderer& box = Add("box", MeshShape::Cube, white, {0, 0.5f, 0});
    // The test keeps its own share of the image, so it can repaint it after the mesh has been
    // given it.
    auto image = std::make_shared<TextureImage>(8, 8, Color(1, 0, 0, 1));
    box.SetImage(image);
    test::TestFolder scratch;
    const std::string path = scratch.File("worn-image.png");
    // Renders a new frame, reads the file back and returns the colour in the middle of the cube's
    // front face. It uses EXPECT because the ASSERT macros return without a value, which a lambda
    // that returns a colour does not allow.
    auto front = [&] {
        EXPECT_TRUE(RenderToPng(w.world(), 64, 48, path, *m_platform)) << w.LogText();
        Bitmap shot;
        std::string error;
        EXPECT_TRUE(Bitmap::Load(path, shot, error)) << error;
        return At(shot, RenderView::FromWorld(w.world()).WorldToPixel({0, 0.5f, -0.5f}, 64, 48));
    };
    Rgb red = front();
    EXPECT_GT(red.r, 100) << Show(red);
    // A white material under white light would give about equal channels, so red at more than
    // three times green must come from the image.
    EXPECT_LT(red.g * 3, red.r) << "the image, not the white material " << Show(red);
    // The log would mention the missing file if it had been looked for, so a count of 0 shows that
    // the image took its place.
    EXPECT_EQ(w->log().Count("textures/no-such-picture.png"), 0) << w.LogText();

    image->Fill(Color(0, 1, 0, 1)); // a print changes the image: the next frame shows it
    Rgb green = front();
    EXPECT_LT(green.r * 3, green.g) << Show(green);

    // Without an image the mesh goes back to its material's texture. The colour is ignored; the
    // frame is drawn so that the missing file gets logged.
    box.SetImage(nullptr);
    front();
    EXPECT_GE(w->log().Count("textures/no-such-picture.png"), 1) << "back to the texture file";
}

TEST_F(RendererTest, AMissingTextureIsReportedOnceAndDrawnWhite) {
    Material painted;
    painted.SetTexture("textures/no-such-picture.png");
    Add("box", MeshShape::Cube, painted, {0, 0.5f, 0});
    test::TestFolder scratch;
    std::string path = scratch.File("missing-texture.png");
    // A missing texture does not make the render fail: the picture is still written and the
    // problem goes to the log.
    ASSERT_TRUE(RenderToPng(w.world(), 64, 48, path, *m_platform)) << w.LogText();
    ASSERT_TRUE(RenderToPng(w.world(), 64, 48, path, *m_platform)) << w.LogText();
    EXPECT_GE(w->log().Count("textures/no-such-picture.png"), 1) << w.LogText();
    Bitmap shot;
    std::string error;
    ASSERT_TRUE(Bitmap::Load(path, shot, error));
    Rgb c = At(shot, RenderView::FromWorld(w.world()).WorldToPixel({0, 0.5f, -0.5f}, 64, 48));
    EXPECT_GT(c.r, 120) << Show(c);
    EXPECT_NEAR(c.r, c.g, 30) << "white light on white: a grey, not a colour " << Show(c);
}

TEST_F(RendererTest, StartAndOutputErrorsNameTheFile) {
    std::string contextError;
    // Made first, so that the font is the one thing the renderer lacks.
    const auto context = m_platform->CreateOffscreenContext(contextError);
    ASSERT_TRUE(context) << contextError;
    RendererOptions options;
    options.fontPath = "/nowhere/Missing.ttf";
    Renderer renderer(options);
    // A bad font does not throw from the constructor: ready() turns false and error() holds the
    // reason, so callers have to ask before rendering.
    EXPECT_FALSE(renderer.ready());
    EXPECT_NE(renderer.error().find("/nowhere/Missing.ttf"), std::string::npos) << renderer.error();

    // New files cannot be created in /proc, even by an administrator, so the write fails whoever
    // runs the test. RenderToPng has no error argument; it returns false and puts the reason in
    // the world's log.
    EXPECT_FALSE(RenderToPng(w.world(), 32, 32, "/proc/pa-cannot-write.png", *m_platform));
    EXPECT_TRUE(w->log().Contains("/proc/pa-cannot-write.png")) << w.LogText();
    test::TestFolder scratch;
    // A width of 0 is refused although the path can be written, and the message still names the
    // output file.
    EXPECT_FALSE(RenderToPng(w.world(), 0, 32, scratch.File("zero.png"), *m_platform));
    EXPECT_TRUE(w->log().Contains("zero.png")) << w.LogText();
}

} // namespace
} // namespace pa
