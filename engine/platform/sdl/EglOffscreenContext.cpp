/*
 * Builds a GLES 3.0 context that needs no window and restores the caller's own context afterwards.
 * One EGL display is chosen on first use and shared by every context made here. The constructor
 * saves what is current, creates a context on that display, adds a tiny pbuffer only where a
 * context cannot be current without a surface, and makes it current. Handles reach the members
 * only once all of this has worked, so the destructor and MakeCurrent treat a null context as
 * nothing to do.
 */
#include "engine/platform/sdl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>
#include <string_view>

namespace pa {

namespace {

// Matches whole names in a space-separated list, as a plain substring search would also accept
// longer names. Looking for "EGL_EXT_platform" in "EGL_EXT_platform_device" finds position 0, but
// the next character is '_' rather than a space, so the search moves on 16 characters and ends
// false. A null list, which EGL returns when the query fails, counts as having no extensions.
bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view all(list);
    std::size_t pos = 0;
    while ((pos = all.find(name, pos)) != std::string_view::npos) {
        bool startOk = pos == 0 || all[pos - 1] == ' ';
        bool endOk = pos + name.size() == all.size() || all[pos + name.size()] == ' ';
        if (startOk && endOk) return true;
        pos += name.size();
    }
    return false;
}

// The outcome of the search for a display: either an initialised display, or EGL_NO_DISPLAY with
// the error filled in. `surfaceless` means a context may be made current on it without any
// surface.
struct DisplayChoice {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    std::string error;
};

// Tries the platforms from the least demanding to the most: surfaceless, then each device, then
// the default display. The first that initialises wins.
DisplayChoice OpenDisplay() {
    DisplayChoice choice;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Records a display only after eglInitialize succeeds, so a candidate that fails leaves the
    // choice untouched for the next one.
    auto tryDisplay = [&](EGLDisplay display) {
        if (display == EGL_NO_DISPLAY) return false;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) return false;
        choice.display = display;
        return true;
    };
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        if (tryDisplay(
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr))) {
            choice.surfaceless = true;
            return choice;
        }
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices &&
        HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        // At most eight devices are considered, in the order EGL lists them.
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                if (tryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr))) {
                    choice.surfaceless = true;
                    return choice;
                }
            }
        }
    }
    // `surfaceless` stays false here; the constructor then asks the display's own extension list
    // whether a pbuffer can be spared.
    if (tryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY))) return choice;
    choice.error = "no EGL display could be opened (no surfaceless, device or default platform)";
    return choice;
}

// The display is opened once and kept for the life of the process: EGL displays are not
// reference counted, and terminating one makes Mesa unload its driver, losing what the driver
// allocated once per process. Contexts are made and destroyed freely on it.
const DisplayChoice& ProcessDisplay() {
    // A failed search is kept too: later contexts report the same error without trying again.
    static const DisplayChoice choice = OpenDisplay();
    return choice;
}

} // namespace

EglOffscreenContext::EglOffscreenContext() {
    // Saved before anything changes, for the destructor to restore. Those handles must still be
    // valid when this object is destroyed while its context is current.
    m_previousDisplay = eglGetCurrentDisplay();
    m_previousContext = eglGetCurrentContext();
    m_previousDraw = eglGetCurrentSurface(EGL_DRAW);
    m_previousRead = eglGetCurrentSurface(EGL_READ);

    const DisplayChoice& choice = ProcessDisplay();
    if (choice.display == EGL_NO_DISPLAY) {
        m_error = choice.error;
        return;
    }
    EGLDisplay display = choice.display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        m_error = "EGL cannot bind the OpenGL ES API";
        return;
    }
    bool surfaceless = choice.surfaceless || HasExtension(eglQueryString(display, EGL_EXTENSIONS),
                                                          "EGL_KHR_surfaceless_context");
    // The colour sizes are minimums, so a configuration with more bits per channel also matches.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed with no match, hence the separate check of the count. Without a
    // match a surfaceless display still goes on, with a null configuration; a pbuffer cannot be
    // made without one, so the other case ends here.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) {
        config = nullptr;
        if (!surfaceless) {
            m_error = "EGL offers no GLES 3 pbuffer configuration";
            return;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        // Room enough for "0x", up to eight hex digits and the terminator; EGL_BAD_MATCH, for one,
        // reads "0x3009".
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
        m_error = std::string("EGL could not create a GLES 3.0 context (error ") + code + ")";
        return;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        // One pixel is enough: the surface exists only so that the context can be made current.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(display, context);
            m_error = "EGL could not create a pbuffer surface";
            return;
        }
    }
    // From here on a failure has to release the surface and context by hand, since the members are
    // still null and the destructor would do nothing.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        m_error = "EGL could not make the offscreen context current";
        return;
    }
    m_display = display;
    m_context = context;
    m_surface = surface;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!m_context) return;
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    // Currency is handed back only if this context still holds it on the calling thread; if
    // another has been made current since, that one is left alone. This comes before the
    // destruction below because EGL puts off destroying a context or surface that is still
    // current.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_context)) {
        if (m_previousContext) {
            eglMakeCurrent(static_cast<EGLDisplay>(m_previousDisplay),
                           static_cast<EGLSurface>(m_previousDraw),
                           static_cast<EGLSurface>(m_previousRead),
                           static_cast<EGLContext>(m_previousContext));
        } else {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }
    if (m_surface) eglDestroySurface(display, static_cast<EGLSurface>(m_surface));
    eglDestroyContext(display, static_cast<EGLContext>(m_context));
}

bool EglOffscreenContext::MakeCurrent() {
    // The saved previous context is not updated here: the destructor goes back to the one current
    // at construction, whatever was current before this call.
    if (!m_context) return false;
    return eglMakeCurrent(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_surface),
                          static_cast<EGLSurface>(m_surface),
                          static_cast<EGLContext>(m_context)) == EGL_TRUE;
}

bool EglOffscreenContext::AnyCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

} // namespace pa
