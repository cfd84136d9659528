#pragma once

namespace pa {

/// A GLES 3.0 context without a window, for screenshots, tests and benchmarks. It renders only
/// into framebuffer objects. It is current from its creation; destroying it gives currency back
/// to the context that was current before.
class GlContext {
public:
    virtual ~GlContext() = default;

    /// Makes this context current on the calling thread.
    virtual bool MakeCurrent() = 0;
};

} // namespace pa
