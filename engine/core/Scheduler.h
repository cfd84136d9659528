#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pa {

class Component;
class World;

/// Runs the routines and delayed calls of one world in their frame phases.
class Scheduler {
public:
    explicit Scheduler(World& world);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs routine on owner up to its first wait and keeps it going.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops the routine of handle (nothing when it has ended); clears the handle.
    void Stop(RoutineHandle& handle);
    /// Stops every routine of owner.
    void StopAll(const Component& owner);
    /// Number of routines still running.
    std::size_t runningCount() const;

    /// Schedules owner's registered method after delay seconds, then every rate seconds when rate >
    /// 0.
    void Invoke(Component& owner, std::string_view method, float delay, float rate);
    /// Cancels owner's pending calls of method (all of them when method is empty).
    void CancelInvoke(const Component& owner, std::string_view method);
    /// True while owner has a pending call of method (any when empty).
    bool IsInvoking(const Component& owner, std::string_view method) const;

    /// Phase 7: resumes routines whose wait is over (a signalled one even in its own frame), then
    /// runs due delayed calls.
    void RunFramePhase();
    /// Phase 10: resumes routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// Forgets everything of owner (it is being destroyed).
    void Forget(const Component& owner);

private:
    struct Entry;
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string method;
        double due;
        float rate;
        std::int64_t frame;
        bool cancelled = false;
    };

    void Resume(Entry& e);
    /// The source a Signal wait subscribed to has fired (see RoutineWake).
    void Wake(std::uint64_t id, std::uint64_t serial, bool now);
    void AfterSuspend(Entry& e);
    bool Due(const Entry& e) const;
    void Finish(Entry& e);
    void Compact();
    Entry* Find(std::uint64_t id);

    World& m_world;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<std::uint64_t, Entry*> m_byId; // lookups by handle, parent and child
    std::vector<Call> m_calls;
    std::uint64_t m_nextId = 0;
    std::uint64_t m_endOfFrameEpoch = 0;
    bool m_dirty = false;
};

} // namespace pa
