// Keeps Mesa's GL driver loaded for the whole run of the app tests that open a window, as the
// platform tests do: SDL terminates its EGL display on shutdown, Mesa then unloads the driver, and
// what the driver allocated once per process would be reported as leaked by the address sanitizer.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

namespace {

class GlDriverResident : public ::testing::Environment {
public:
    void SetUp() override {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return;
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) eglInitialize(display, nullptr, nullptr);
    }
};

const auto* const kResident = ::testing::AddGlobalTestEnvironment(new GlDriverResident);

} // namespace
