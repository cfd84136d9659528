#include "engine/storage/PreferenceStore.h"

#include "engine/core/World.h"

namespace pa {

namespace {
WarningCallback ToLog(World& world) {
    return [&world](const std::string& text) { world.log().Warn(text); };
}
} // namespace

PreferenceStore::PreferenceStore(World& world)
    : WorldService(world),
      m_prefs(std::make_unique<Preferences>(Preferences::OpenInMemory(ToLog(world)))) {}

void PreferenceStore::OpenFile(const std::filesystem::path& path) {
    m_prefs = std::make_unique<Preferences>(Preferences::OpenFile(path, ToLog(world())));
}

void PreferenceStore::OpenSharedInMemory(std::string_view name) {
    m_prefs = std::make_unique<Preferences>(Preferences::OpenSharedInMemory(name, ToLog(world())));
}

AnalyticsService::AnalyticsService(World& world)
    : WorldService(world), m_analytics(std::make_unique<Analytics>(ToLog(world))) {}

void AnalyticsService::OpenFile(const std::filesystem::path& file) {
    m_analytics = std::make_unique<Analytics>(file, ToLog(world()));
}

} // namespace pa
