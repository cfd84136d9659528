/*
 * Exercises the render target and the shader program against a real GL context made offscreen by
 * the platform. The fixture makes the context before each test, because the GL calls in the tests
 * need a current one, and skips the test where none can be had.
 */
#include "engine/platform/Platform.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// The context is declared after the platform that made it, so it is destroyed first.
class GlMachinery : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_context = m_platform->CreateOffscreenContext(error);
        if (!m_context) GTEST_SKIP() << "no GL context can be made: " << error;
    }
    std::unique_ptr<Platform> m_platform = CreatePlatform();
    std::unique_ptr<GlContext> m_context;
};

TEST_F(GlMachinery, MultisampledTargetClearsAndReadsBackTopRowFirst) {
    RenderTarget target;
    std::string error;
    ASSERT_TRUE(target.Resize(8, 4, 4, error)) << error;
    EXPECT_EQ(target.samples(), 4);
    target.Bind();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Paint the bottom row (GL's row 0) red.
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so the second clear changes this one row and leaves the blue
    // above it.
    glScissor(0, 0, 8, 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Bitmap image = target.ReadBack();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    // ReadBack turns the rows over: GL's row 0 comes back as picture row 3, and picture row 0 is
    // still blue. Values read as RRGGBBAA, so 0x0000FFFF is opaque blue.
    EXPECT_EQ(image.Pixel(3, 0), 0x0000FFFFu);
    EXPECT_EQ(image.Pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlMachinery, TargetRefusesSizesTheDriverCannotHold) {
    RenderTarget target;
    std::string error;
    EXPECT_FALSE(target.Resize(0, 10, 4, error));
    EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;
    // 1 << 20 is 1,048,576 pixels wide, far more than drivers accept for one target.
    EXPECT_FALSE(target.Resize(1 << 20, 10, 4, error));
}

TEST_F(GlMachinery, ShaderErrorsNameTheProgramAndStage) {
    const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* badFragment = "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                              "void main() { c = undefinedThing; }\n";
    // The vertex stage is valid, so the error has to come from the fragment stage, which uses an
    // undeclared name. After a failed Build the id stays 0.
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(program.Build("broken", vertex, badFragment, error));
    EXPECT_NE(error.find("'broken'"), std::string::npos) << error;
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    EXPECT_EQ(program.id(), 0u);
}

} // namespace
} // namespace pa
