/*
 * Runs coroutines and delayed method calls on behalf of components. Start runs a routine up to its
 * first wait, AfterSuspend records what it waits for, and RunFramePhase, RunEndOfFrame, Wake or a
 * finishing child resumes it later. Finish ends a routine, its child included, and lets a waiting
 * parent go on. Ended entries and cancelled calls are only marked at first and are erased at the
 * end of a phase, so that code run from inside the loops can start, stop or cancel work without
 * shifting the indices.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace pa {

// One routine, top-level or awaited child. Each entry has its own heap allocation, so references
// to it stay valid when the list grows during a resume.
struct Scheduler::Entry {
    std::uint64_t id = 0;
    Ref<Component> owner;
    // Used only to compare addresses, so entries can be matched without resolving the owner
    // reference.
    const Component* ownerKey = nullptr;
    Routine::Handle h;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    // Frame in which the current wait began; timed, next-frame and predicate waits need a later
    // one.
    std::int64_t frame = 0;
    std::uint64_t endOfFrameEpoch = 0;
    std::function<bool()> pred;
    std::uint64_t childId = 0;
    std::uint64_t parentId = 0;
    std::uint64_t signalSerial = 0; // which Signal wait a wake belongs to
    bool signalled = false;
    // True while the coroutine body executes; its frame must not be destroyed then.
    bool running = false;
    bool done = false;
};

namespace {
// Destroys a routine frame together with a child it handed over but that was never adopted (the
// routine was stopped while running and then awaited the child).
void DestroyFrame(Routine::Handle h) {
    if (Routine::Handle child = std::exchange(h.promise().child, {})) child.destroy();
    h.destroy();
}
} // namespace

Scheduler::Scheduler(World& world) : m_world(world) {}

// Destroys the frames directly and not through Finish, which would resume waiting parents.
Scheduler::~Scheduler() {
    for (auto& e : m_entries) {
        if (e->h) DestroyFrame(e->h);
    }
}

Scheduler::Entry* Scheduler::Find(std::uint64_t id) {
    if (id == 0) return nullptr;
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // From here on the frame belongs to the scheduler, so the refusal below has to destroy it by
    // hand.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.object().activeInHierarchy() || owner.destroyPending()) {
        m_world.log().Error("cannot start a routine on inactive or destroyed object '" +
                            owner.object().name() + "'");
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = ++m_nextId;
    entry->owner = Ref<Component>(&owner);
    entry->ownerKey = &owner;
    entry->h = h;
    Entry& e = *entry;
    m_byId[e.id] = &e;
    m_entries.push_back(std::move(entry));
    // The first stretch runs before Start returns, so the handle may name a routine that has
    // already ended.
    Resume(e);
    return {e.id};
}

void Scheduler::Resume(Entry& e) {
    if (e.done) return;
    e.running = true;
    e.h.resume();
    e.running = false;
    auto& promise = e.h.promise();
    // An exception ends only the routine that threw it: it is logged here, and a waiting parent
    // resumes as if the child had finished normally.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            m_world.log().Error("routine on '" +
                                (e.owner ? e.owner->object().name() : std::string("?")) +
                                "' failed: " + ex.what());
        } catch (...) {
            m_world.log().Error("routine failed with an unknown error");
        }
        promise.error = nullptr;
        Finish(e);
        return;
    }
    // The done flag is set here when the routine was stopped from within its own run; Finish could
    // not destroy the frame then and does so now.
    if (e.done || e.h.done()) {
        Finish(e);
        return;
    }
    AfterSuspend(e);
}

void Scheduler::AfterSuspend(Entry& e) {
    auto& promise = e.h.promise();
    const Time& t = m_world.time();
    e.wait = promise.wait;
    e.frame = t.frameCount;
    switch (e.wait) {
    case RoutineWait::Seconds:
        e.until = t.timeExact + promise.seconds;
        break;
    case RoutineWait::EndOfFrame:
        e.endOfFrameEpoch = m_endOfFrameEpoch;
        break;
    case RoutineWait::Until:
        e.pred = std::move(promise.until);
        break;
    case RoutineWait::Signal: {
        e.signalled = false;
        // Flag and serial are set before subscribing because the source may call the wake at once.
        // The new serial also makes wakes from earlier waits void.
        const std::uint64_t serial = ++e.signalSerial;
        // Moved to a local because a wake during the call can resume the routine, which may then
        // store a new subscription in the promise.
        std::function<void(RoutineWake)> subscribe = std::move(promise.subscribe);
        promise.subscribe = nullptr;
        RoutineWake wake = [this, id = e.id, serial](bool now) { Wake(id, serial, now); };
        if (subscribe)
            subscribe(std::move(wake));
        else
            e.signalled = true;
        break;
    }
    case RoutineWait::Child: {
        auto child = std::make_unique<Entry>();
        child->id = ++m_nextId;
        child->owner = e.owner;
        child->ownerKey = e.ownerKey;
        child->h = promise.child;
        child->parentId = e.id;
        // The child's entry owns the frame now; left in the promise, it would be destroyed a
        // second time by DestroyFrame.
        promise.child = {};
        e.childId = child->id;
        Entry& c = *child;
        m_byId[c.id] = &c;
        m_entries.push_back(std::move(child));
        Resume(c); // a child that ends at once resumes its parent from Finish
        break;
    }
    default:
        break;
    }
}

// Child and end-of-frame waits are never due here, since Finish and RunEndOfFrame resume those.
// The small tolerance absorbs rounding: a wait of 0.5 s begun at 2.0 is due at 2.4999995.
bool Scheduler::Due(const Entry& e) const {
    const Time& t = m_world.time();
    switch (e.wait) {
    case RoutineWait::Seconds:
        return t.frameCount > e.frame && t.timeExact + 1e-6 >= e.until;
    case RoutineWait::NextFrame:
        return t.frameCount > e.frame;
    case RoutineWait::Until:
        return t.frameCount > e.frame && (!e.pred || e.pred());
    case RoutineWait::Signal:
        return e.signalled;
    default:
        return false;
    }
}

void Scheduler::Wake(std::uint64_t id, std::uint64_t serial, bool now) {
    Entry* e = Find(id);
    if (!e || e->done || e->wait != RoutineWait::Signal || e->signalSerial != serial ||
        e->signalled)
        return;
    e->signalled = true;
    // If the routine cannot resume on the spot, the flag stays set and RunFramePhase picks it up.
    if (now && !e->running && e->owner && m_world.RunsNow(*e->owner)) {
        e->wait = RoutineWait::None;
        Resume(*e);
    }
}

// Can be called twice for one entry: while the routine runs it only marks it, and the call after
// it suspends does the rest.
void Scheduler::Finish(Entry& e) {
    if (e.done && !e.h) return;
    e.done = true;
    m_dirty = true;
    if (e.running) return; // destroyed once it suspends
    if (e.h) {
        Routine::Handle h = e.h;
        // Cleared before the frame goes, so that a destructor in the frame which stops this
        // routine again returns at the first check.
        e.h = {};
        DestroyFrame(h);
    }
    if (Entry* child = Find(e.childId); child && !child->done) {
        // Cuts the link upwards, so the child's end does not try to resume the routine that is
        // ending here.
        child->parentId = 0;
        Finish(*child);
    }
    if (Entry* parent = Find(e.parentId);
        parent && !parent->done && parent->wait == RoutineWait::Child && parent->childId == e.id) {
        parent->childId = 0;
        parent->wait = RoutineWait::None;
        Resume(*parent);
    }
}

void Scheduler::Stop(RoutineHandle& handle) {
    if (Entry* e = Find(handle.id)) {
        // A stopped routine must not wake its parent as a finished one would.
        e->parentId = 0;
        Finish(*e);
    }
    handle = {};
}

void Scheduler::StopAll(const Component& owner) {
    // Goes by index and rereads the size, since destroying a frame can run code that adds entries.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.ownerKey == &owner && !e.done) {
            e.parentId = 0;
            Finish(e);
        }
    }
}

void Scheduler::Forget(const Component& owner) {
    StopAll(owner);
    for (Call& c : m_calls) {
        if (c.ownerKey == &owner) c.cancelled = true;
    }
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->done; }));
}

void Scheduler::RunFramePhase() {
    // Routines started during this pass have already run their first stretch and are not visited
    // until the next one.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.done) continue;
        if (!e.owner) {
            Finish(e);
            continue;
        }
        // Due comes first, so a WaitUntil predicate is called even while the owner is not allowed
        // to run.
        if (Due(e) && m_world.RunsNow(*e.owner)) Resume(e);
    }
    // Delayed calls that are due, in the order they were scheduled.
    const Time& t = m_world.time();
    const std::size_t calls = m_calls.size();
    for (std::size_t i = 0; i < calls; ++i) {
        Call& c = m_calls[i];
        if (c.cancelled) continue;
        if (!c.owner) {
            c.cancelled = true;
            continue;
        }
        if (t.frameCount <= c.frame || t.timeExact + 1e-6 < c.due) continue;
        // The call stays queued with its due time unchanged and runs once the owner may run again.
        if (!m_world.RunsNow(*c.owner)) continue;
        // The invoked method may schedule calls and so move the list's storage, so everything
        // needed from c is copied or updated before the invocation.
        const std::string method = c.method;
        Component* target = c.owner.get();
        if (c.rate > 0.0f)
            c.due += c.rate;
        else
            c.cancelled = true;
        try {
            InvokeMethod(*target, method);
        } catch (const std::exception& ex) {
            m_world.log().Error("delayed call " + method + " on '" + target->object().name() +
                                "' failed: " + ex.what());
        }
    }
    m_calls.erase(
        std::remove_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return c.cancelled; }),
        m_calls.end());
    Compact();
}

void Scheduler::RunEndOfFrame() {
    // Raised before the loop, so a routine that waits for the end of frame again during this pass
    // is left for the next. One that recorded 7 resumes when the count becomes 8; waiting again,
    // it records 8 and is skipped until 9.
    ++m_endOfFrameEpoch;
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.done || e.wait != RoutineWait::EndOfFrame || e.endOfFrameEpoch >= m_endOfFrameEpoch)
            continue;
        if (!e.owner) {
            Finish(e);
            continue;
        }
        if (m_world.RunsNow(*e.owner)) Resume(e);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!m_dirty) return;
    // Entries that finished while running are destroyed now that they are suspended.
    for (auto& e : m_entries) {
        if (e->done && e->h && !e->running) Finish(*e);
    }
    // The map holds plain pointers to the entries, so its records go before the entries do.
    // Entries still running stay, because Resume is using them further up the stack.
    for (auto& e : m_entries) {
        if (e->done && !e->h && !e->running) m_byId.erase(e->id);
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const auto& e) { return e->done && !e->h && !e->running; }),
                    m_entries.end());
    m_dirty = false;
}

// The method name is checked now, so a wrong one is logged at the call and not when it falls due.
// A rate of zero or less means a single call, and even a zero delay waits for a later frame.
void Scheduler::Invoke(Component& owner, std::string_view method, float delay, float rate) {
    if (!owner.type() || !owner.type()->FindMethod(method)) {
        m_world.log().Error(
            "Invoke: " + (owner.type() ? owner.type()->name : std::string("component")) +
            " has no method '" + std::string(method) + "'");
        return;
    }
    const Time& t = m_world.time();
    m_calls.push_back({Ref<Component>(&owner), &owner, std::string(method), t.timeExact + delay,
                       rate, t.frameCount});
}

// An empty method name matches all of the owner's calls.
void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
    for (Call& c : m_calls) {
        if (c.ownerKey == &owner && (method.empty() || c.method == method)) c.cancelled = true;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && (method.empty() || c.method == method);
    });
}

} // namespace pa
