#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

namespace {

// SDL terminates its EGL display when its video shuts down, and Mesa then unloads its driver
// together with what the driver allocated once per process. Keeping one display of our own
// initialised for the whole test run keeps the driver loaded, so that memory stays reachable
// instead of being reported as leaked by the address sanitizer's leak check.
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
