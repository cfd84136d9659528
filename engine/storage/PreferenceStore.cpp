#include "engine/storage/PreferenceStore.h"

#include "engine/core/World.h"

#include <map>
#include <mutex>
#include <string>

namespace pa {

namespace {
WarningCallback ToLog(World& world) {
    return [&world](const std::string& text) { world.log().Warn(text); };
}

// The file stores this process has open, by the file's absolute path. The worlds share them,
// because every connection the process opens or closes beside another one risks the locks that
// tell other programs the file is in use.
class OpenFiles {
public:
    // The store at path, opened with tell when the process has none open on it yet.
    std::shared_ptr<WriteBehind> Get(const std::filesystem::path& path,
                                     const WarningCallback& tell) {
        std::error_code error;
        std::filesystem::path whole = std::filesystem::weakly_canonical(path, error);
        if (error) whole = std::filesystem::absolute(path, error);
        const std::string key = whole.string();
        std::lock_guard lock(m_mutex);
        std::erase_if(m_stores, [](const auto& entry) { return entry.second.expired(); });
        if (auto it = m_stores.find(key); it != m_stores.end()) return it->second.lock();
        Preferences frame = Preferences::OpenFile(path, tell);
        // The writer thread's warnings are handed over on the calling thread, never from its own.
        auto opener = [path](WarningCallback onWarning) {
            return Preferences::OpenFile(path, std::move(onWarning));
        };
        auto store = std::make_shared<WriteBehind>(std::move(frame), opener);
        m_stores.emplace(key, store);
        return store;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::weak_ptr<WriteBehind>> m_stores;
};

OpenFiles& ProcessFiles() {
    static OpenFiles files;
    return files;
}
} // namespace

PreferenceStore::PreferenceStore(World& world) : WorldService(world) {
    Use(std::make_shared<WriteBehind>(Preferences::OpenInMemory(), nullptr), ToLog(world));
}

PreferenceStore::~PreferenceStore() {
    m_store->RemoveListener(this);
}

void PreferenceStore::Use(std::shared_ptr<WriteBehind> store, WarningCallback tell) {
    if (m_store) m_store->RemoveListener(this);
    m_store.reset(); // the old store saves its queue first, unless another world shares it
    m_store = std::move(store);
    m_store->AddListener(this, std::move(tell));
}

void PreferenceStore::OpenFile(const std::filesystem::path& path, WarningCallback alsoTell) {
    WarningCallback tell = [log = ToLog(world()), alsoTell](const std::string& line) {
        log(line);
        if (alsoTell) alsoTell(line);
    };
    Use(ProcessFiles().Get(path, tell), tell);
}

void PreferenceStore::OpenSharedInMemory(std::string_view name) {
    auto opener = [name = std::string(name)](WarningCallback onWarning) {
        return Preferences::OpenSharedInMemory(name, std::move(onWarning));
    };
    Preferences frame = Preferences::OpenSharedInMemory(name);
    Use(std::make_shared<WriteBehind>(std::move(frame), opener), ToLog(world()));
}

AnalyticsService::AnalyticsService(World& world)
    : WorldService(world), m_analytics(std::make_unique<Analytics>(ToLog(world))) {}

void AnalyticsService::OpenFile(const std::filesystem::path& file) {
    // Replaces the sink, so references taken from analytics() before this call are no longer valid
    // and Events() starts out empty.
    m_analytics = std::make_unique<Analytics>(file, ToLog(world()));
}

} // namespace pa
