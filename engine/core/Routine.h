#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace pa {

/// What a suspended routine waits for.
enum class RoutineWait : std::uint8_t {
    None,
    Seconds,
    NextFrame,
    EndOfFrame,
    Until,
    Child,
    Signal
};

/// Wakes a routine waiting for a signal: now resumes it on the spot (when its owner runs),
/// otherwise it resumes in the next routine phase. Later calls, and calls after the routine
/// stopped, do nothing.
using RoutineWake = std::function<void(bool now)>;

class Routine;

/// A timed sequence written as a C++20 coroutine: `co_await Seconds(0.5f)`, `co_await NextFrame()`,
/// `co_await EndOfFrame()`, `co_await WaitUntil(pred)`, `co_await AnotherRoutine()` or, for a
/// signal from another subsystem, e.g. `co_await TweenDone(tween)`.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0.0f;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        std::function<void(RoutineWake)> subscribe; // for Signal: hands the wake to the source
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

    /// Awaiting a routine runs it as a child and resumes when it has finished.
    auto operator co_await() && {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(Handle h) noexcept {
                h.promise().wait = RoutineWait::Child;
                h.promise().child = child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{Release()};
    }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait kind;
    float seconds = 0.0f;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits s seconds of game time (always at least until the next frame).
inline detail::WaitAwaiter Seconds(float s) {
    return {RoutineWait::Seconds, s, {}};
}
/// Waits until the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait::NextFrame, 0.0f, {}};
}
/// Waits until the end of the current frame.
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait::EndOfFrame, 0.0f, {}};
}
/// Waits, checking once a frame, until pred returns true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {RoutineWait::Until, 0.0f, std::move(pred)};
}

/// Names a running routine so that it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace pa
