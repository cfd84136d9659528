#pragma once

#include "engine/core/Serialization.h"
#include "engine/core/WorldService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pa {

class Asset;
class SceneObject;
class Scene;
class Template;
class World;

/// Loads templates and data assets of one world from the assets folder, once each, and shares them.
/// Template prototypes live in the world's dormant scene.
class AssetDatabase : public WorldService, public AssetResolver {
public:
    explicit AssetDatabase(World& world);
    ~AssetDatabase() override;

    /// The folder asset paths are relative to (default: the project's assets folder, or
    /// $PA_ASSETS).
    const std::filesystem::path& root() const { return m_root; }
    /// Points the database at another assets folder (before anything is loaded).
    void SetRoot(std::filesystem::path root) { m_root = std::move(root); }
    /// The project's assets folder: $PA_ASSETS when set, else the source tree's assets/.
    static std::filesystem::path DefaultRoot();

    /// Deepest nesting of objects, where a template instance counts one level more than its
    /// template's own nesting; also the deepest chain of files that name each other while loading.
    static constexpr std::size_t kMaxNesting = 256;

    /// The template stored at path (loaded on first use, with the templates its instances need
    /// loaded first, deepest first, so a long chain costs no stack); throws LoadError, also for a
    /// template that instances itself or nests deeper than kMaxNesting. A failure is remembered.
    Template& LoadTemplate(const std::string& path) override;
    /// LoadTemplate for an instance at level (0 for a root) of the file being read; throws
    /// LoadError when the template's objects would nest past kMaxNesting there.
    Template& LoadTemplateInstance(const std::string& path, std::size_t level);
    /// The data asset stored at path (loaded on first use); throws LoadError.
    Asset& LoadAsset(const std::string& path, const TypeInfo& expected) override;
    /// Registers an asset made in code under a path, so files can name it.
    void Add(const std::string& path, std::unique_ptr<Asset> asset);

    /// Text that stands in for files not yet saved (an editor's changed scene and data assets):
    /// given a normalised asset path, the file's unsaved text, or nothing to read the disk.
    using Overlay = std::function<std::optional<std::string>(const std::string& path)>;
    /// Reads every later file through overlay first (before anything is loaded).
    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

    /// Reads and parses a JSON file of the assets folder; throws LoadError naming the file.
    nlohmann::json ReadJson(const std::string& path) const;
    /// The full path of an asset path; throws LoadError for paths outside the assets folder.
    std::filesystem::path Resolve(const std::string& path) const;

    /// Reads the objects of a scene file into scene; hooks run once every object is ready, unless
    /// awaken is false (checking files without running game code). verify false skips the rules
    /// a scene must meet (the editor shows a template alone, which need not meet them).
    void LoadSceneFile(const std::string& path, Scene& scene, bool awaken = true,
                       bool verify = true);

    /// Number of templates and assets loaded so far.
    std::size_t loadedCount() const { return m_templates.size() + m_assets.size(); }

private:
    struct Loaded {
        bool isTemplate;
        std::string path;
    };
    /// Drops everything loaded since m_loadOrder held mark entries. A load that fails takes with
    /// it what it loaded meanwhile: those may hold pointers to the failed file's object.
    void ForgetSince(std::size_t mark);

    std::filesystem::path m_root;
    Overlay m_overlay;
    std::unordered_map<std::string, std::unique_ptr<Template>> m_templates;
    std::unordered_map<std::string, std::unique_ptr<Asset>> m_assets;
    /// Reads and registers one template whose instances' templates are loaded or failed already.
    Template& LoadOne(const std::string& path, const nlohmann::json& desc);
    /// Throws a LoadError, and remembers it for path so the file is not read again.
    [[noreturn]] void FailTemplate(const std::string& path, const std::string& message);

    std::unordered_map<std::string, std::size_t> m_nesting; // per loaded template
    std::unordered_map<std::string, std::string> m_failed;  // template path -> its error
    std::vector<std::string> m_opening; // templates and assets being read, outermost first
    std::vector<Loaded> m_loadOrder;    // templates and assets in the order they were registered
};

} // namespace pa
