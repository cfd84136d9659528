/*
 * Holds one EGL display open for the whole test run through a GoogleTest global environment. Where
 * the surfaceless platform is not available, set-up quietly does nothing.
 */
#include "tests/support/GlDriverResident.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

namespace pa::test {

namespace {
class GlDriverResident : public ::testing::Environment {
public:
    void SetUp() override {
        // One display of our own, initialised and never terminated, keeps the driver loaded.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return;
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) eglInitialize(display, nullptr, nullptr);
    }
};
} // namespace

bool KeepGlDriverResident() {
    // The static makes repeated calls register only once; GoogleTest takes ownership of the
    // environment and deletes it.
    static const bool registered =
        (::testing::AddGlobalTestEnvironment(new GlDriverResident), true);
    return registered;
}

} // namespace pa::test
