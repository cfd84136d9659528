/*
 * Gives a world its preference store and its analytics sink, both in memory at first and replaced
 * as a whole when a file or shared store is opened. Warnings from either go to the world's log.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/World.h"

namespace pa {

namespace {
// The callback holds a reference to the world, so it must not be called after the world is gone.
WarningCallback ToLog(World& world) {
    return [&world](const std::string& text) { world.log().Warn(text); };
}
} // namespace

PreferenceStore::PreferenceStore(World& world)
    : WorldService(world), m_store(std::make_unique<WriteBehind>(
                               Preferences::OpenInMemory(ToLog(world)), nullptr, ToLog(world))) {}

void PreferenceStore::OpenFile(const std::filesystem::path& path, WarningCallback alsoTell) {
    WarningCallback tell = [log = ToLog(world()), alsoTell](const std::string& line) {
        log(line);
        if (alsoTell) alsoTell(line);
    };
    // Opened before the old store is let go: if this throws, the old store stays in use.
    Preferences frame = Preferences::OpenFile(path, tell);
    // The writer thread's warnings are handed to tell on this thread, never from its own.
    auto opener = [path](WarningCallback onWarning) {
        return Preferences::OpenFile(path, std::move(onWarning));
    };
    m_store.reset(); // the old store saves its queue first
    m_store = std::make_unique<WriteBehind>(std::move(frame), opener, tell);
}

void PreferenceStore::OpenSharedInMemory(std::string_view name) {
    // Copies the name, since the opener may run after the caller's view has ended.
    auto opener = [name = std::string(name)](WarningCallback onWarning) {
        return Preferences::OpenSharedInMemory(name, std::move(onWarning));
    };
    Preferences frame = Preferences::OpenSharedInMemory(name, ToLog(world()));
    m_store.reset();
    m_store = std::make_unique<WriteBehind>(std::move(frame), opener, ToLog(world()));
}

AnalyticsService::AnalyticsService(World& world)
    : WorldService(world), m_analytics(std::make_unique<Analytics>(ToLog(world))) {}

void AnalyticsService::OpenFile(const std::filesystem::path& file) {
    // Replaces the sink, so references taken from analytics() before this call are no longer valid
    // and Events() starts out empty.
    m_analytics = std::make_unique<Analytics>(file, ToLog(world()));
}

} // namespace pa
