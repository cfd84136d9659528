/*
 * Reads JSON files into templates and data assets, caches them by normalised path, and fills
 * scenes from scene files. A template request first walks the templates it instances with an
 * explicit stack and then builds them from the deepest up, so each build finds the ones it needs
 * cached or marked as failed. Both kinds of load share the list of files being read, which bounds
 * recursion through fields, and the load order, which lets a failed load take back what it
 * registered. Template failures are remembered by path, while a failed data asset is read again on
 * the next request.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/ReferencingResolver.h"
#include "engine/core/Asset.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FileBytes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace pa {

using nlohmann::json;

namespace {

// Turns a rejected path into a LoadError. The lookups and the list of open files compare these
// strings exactly, so a path has to pass through here before it is used as a key.
std::string Normalised(const std::string& path) {
    auto norm = NormaliseAssetPath(path);
    if (!norm) {
        throw LoadError(Excerpt(path) +
                        ": asset paths are relative to the assets folder and stay inside it");
    }
    return *norm;
}

// Calls visit(level, path) for each template instance in an object description and its
// children, and returns the deepest level of any object. Iterative, so no depth costs stack.
template <class Visit> std::size_t WalkInstances(const json& root, Visit visit) {
    // The root is level 0, so a root whose child has a child gives 2. A description that is not an
    // object adds nothing, and a lone one gives 0.
    std::size_t deepest = 0;
    std::vector<std::pair<const json*, std::size_t>> todo{{&root, 0}};
    while (!todo.empty()) {
        // Copies the entry, since pop_back destroys the original. The pointers lead into root,
        // which must stay unchanged during the walk.
        const auto [desc, level] = todo.back();
        todo.pop_back();
        if (!desc->is_object()) continue;
        deepest = std::max(deepest, level);
        if (auto t = desc->find("template"); t != desc->end() && t->is_string())
            visit(level, t->get<std::string>());
        if (auto c = desc->find("children"); c != desc->end() && c->is_array()) {
            for (const json& child : *c)
                todo.push_back({&child, level + 1});
        }
    }
    return deepest;
}

// Keeps the head and the tail of a long chain of errors: the outer file and the first cause.
std::string Abridged(const std::string& message) {
    constexpr std::size_t kKeep = 400;
    // Up to 800 bytes pass unchanged. A message of 1000 becomes its first 400, the 5 bytes of the
    // gap and its last 400, 805 in all, so errors wrapped file by file cannot grow without bound.
    if (message.size() <= 2 * kKeep) return message;
    return message.substr(0, kKeep) + " ... " + message.substr(message.size() - kKeep);
}

// Marks a file as being read for as long as it lives; refuses a chain of files that name each
// other (through fields) deeper than the nesting limit, which would otherwise exhaust the stack.
class OpenFile {
public:
    OpenFile(std::vector<std::string>& opening, const std::string& path) : m_opening(opening) {
        // With 256 files open the next one is refused. The throw comes before push_back, and a
        // constructor that throws runs no destructor, so the list stays balanced.
        if (opening.size() >= AssetDatabase::kMaxNesting) {
            throw LoadError(path + ": files name each other more than " +
                            std::to_string(AssetDatabase::kMaxNesting) + " levels deep (from " +
                            opening.front() + ")");
        }
        opening.push_back(path);
    }
    // Removes the last entry without looking at it, so these objects must end in the reverse of
    // the order they were made, as locals do.
    ~OpenFile() { m_opening.pop_back(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    std::vector<std::string>& m_opening;
};

} // namespace

AssetDatabase::AssetDatabase(World& world) : WorldService(world), m_root(DefaultRoot()) {}

// Defined here because the header only forward-declares Template and Asset, and destroying the
// maps' unique_ptrs needs the complete types.
AssetDatabase::~AssetDatabase() = default;

std::filesystem::path AssetDatabase::DefaultRoot() {
    // An empty PA_ASSETS counts as unset.
    if (const char* env = std::getenv("PA_ASSETS"); env && *env) return env;
    return std::filesystem::path(PA_SOURCE_DIR) / "assets";
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path) const {
    return m_root / Normalised(path);
}

json AssetDatabase::ReadJson(const std::string& path) const {
    // Resolved before the overlay is asked, so a path outside the assets folder throws even when
    // an overlay is set. An overlay that returns an empty string still stands in for the file;
    // only nullopt leads to the disk.
    const std::filesystem::path full = Resolve(path);
    if (m_overlay) {
        if (const std::optional<std::string> text = m_overlay(Normalised(path)))
            return ParseJsonDocument(*text, path);
    }
    std::string text;
    if (const FileRead read = ReadFileBytes(full, text); read != FileRead::Ok)
        throw LoadError(path + ": " + FileReadProblem(read) + " (" + full.string() + ")");
    return ParseJsonDocument(text, path);
}

Template& AssetDatabase::LoadTemplate(const std::string& path) {
    const std::string norm = Normalised(path);
    // The cache is asked before m_opening: a template whose fields are being read is in both, and
    // must be found here rather than refused as an instance of itself.
    if (auto it = m_templates.find(norm); it != m_templates.end()) return *it->second;
    if (auto it = m_failed.find(norm); it != m_failed.end()) throw LoadError(it->second);
    if (std::find(m_opening.begin(), m_opening.end(), norm) != m_opening.end())
        throw LoadError(norm + ": the template contains an instance of itself");

    // Depth first over the templates that instances need, each read once; the deepest is loaded
    // first, so reading any one of them finds what it instances ready (or failed) in the cache.
    struct Visit {
        std::string path;
        json desc;
        std::vector<std::string> needs;
        std::size_t next = 0;
    };
    std::vector<Visit> stack;
    auto open = [&](const std::string& file) {
        Visit v{file, ReadJson(file), {}, 0};
        WalkInstances(v.desc, [&](std::size_t, const std::string& need) {
            if (auto n = NormaliseAssetPath(need)) v.needs.push_back(*n);
        });
        // Pushed last, so a ReadJson that throws leaves the stack as it was.
        stack.push_back(std::move(v));
    };
    try {
        open(norm);
    } catch (const LoadError& e) {
        // Throws, so the loop below starts with the requested template at the bottom of the stack.
        FailTemplate(norm, e.what());
    }
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.next < top.needs.size()) {
            // Copied, and next advanced, before open pushes: the push may move the visits and
            // leave top dangling.
            const std::string need = top.needs[top.next++];
            if (m_templates.count(need) || m_failed.count(need) ||
                std::find(m_opening.begin(), m_opening.end(), need) != m_opening.end())
                continue;
            // A need that is still on the stack closes a loop. If A instances B and B instances A,
            // the chain reads A -> B -> A and both are marked as failed; visits below A are not
            // part of the loop and stay unmarked.
            const auto cycle = std::find_if(stack.begin(), stack.end(),
                                            [&](const Visit& v) { return v.path == need; });
            if (cycle != stack.end()) {
                std::string chain;
                for (auto it = cycle; it != stack.end(); ++it)
                    chain += it->path + " -> ";
                chain += need;
                for (auto it = cycle; it != stack.end(); ++it) {
                    m_failed[it->path] = Abridged(
                        it->path + ": the template contains an instance of itself (" + chain + ")");
                }
                continue;
            }
            try {
                open(need);
            } catch (const LoadError& e) {
                m_failed[need] = Abridged(e.what());
            }
            continue;
        }
        Visit done = std::move(top);
        stack.pop_back();
        // Members of a loop end here unbuilt. An empty stack means the failed one is the template
        // that was asked for, so its error goes to the caller.
        if (auto f = m_failed.find(done.path); f != m_failed.end()) {
            if (stack.empty()) throw LoadError(f->second);
            continue;
        }
        if (stack.empty()) return LoadOne(done.path, done.desc);
        try {
            LoadOne(done.path, done.desc);
        } catch (const LoadError&) {
            // Remembered; the file that instances it reports it.
        }
    }
    throw LoadError(norm + ": not loaded"); // unreachable: the root is the last one popped
}

Template& AssetDatabase::LoadTemplateInstance(const std::string& path, std::size_t level) {
    Template& tmpl = LoadTemplate(path);
    const auto it = m_nesting.find(tmpl.path());
    // An instance at level 2 of a template with nesting 3 gives 2 + 1 + 3 = 6. A template still
    // being read has no entry yet and counts as 0. Exactly 256 is still allowed.
    const std::size_t nesting = level + 1 + (it == m_nesting.end() ? 0 : it->second);
    if (nesting > kMaxNesting) {
        throw LoadError(tmpl.path() + ": an instance here nests its objects " +
                        std::to_string(nesting) + " levels deep, more than " +
                        std::to_string(kMaxNesting) + " (each instance counts one level)");
    }
    return tmpl;
}

Template& AssetDatabase::LoadOne(const std::string& path, const json& desc) {
    OpenFile open(m_opening, path);
    // Templates that LoadTemplate built before this call lie before the mark and stay cached if
    // this one fails; whatever is registered during the read lies after it and is dropped.
    const std::size_t mark = m_loadOrder.size();
    ObjectReader reader(world(), *this, path);
    SceneObject* root = nullptr;
    try {
        root = &reader.Create(desc, nullptr, world().DormantScene(), "");
        // Registered before its fields are read, so a template may name itself.
        m_templates[path] = std::make_unique<Template>(path, *root);
        m_loadOrder.push_back({true, path});
        reader.ReadFields();
    } catch (...) {
        // Noted before ForgetSince erases the entry. ForgetSince destroys the root of a registered
        // template, so the loop below may only run for an unregistered one, or the root would be
        // destroyed twice.
        const bool registered = m_templates.count(path) != 0;
        ForgetSince(mark); // a registered template's prototype is the reader's root
        if (!registered) {
            for (SceneObject* r : reader.roots())
                world().DestroyImmediate(*r);
        }
        // Rethrows to sort the error by type: a LoadError is remembered for the path, and anything
        // else passes on unremembered.
        try {
            throw;
        } catch (const LoadError& e) {
            FailTemplate(path, e.what());
        }
    }
    // A child at level 1 that instances a template with nesting 3 gives 1 + 1 + 3 = 5, which wins
    // over the file's own depth of 1.
    std::size_t instances = 0;
    const std::size_t objects =
        WalkInstances(desc, [&](std::size_t level, const std::string& need) {
            const auto n = NormaliseAssetPath(need);
            const auto it = n ? m_nesting.find(*n) : m_nesting.end();
            if (it != m_nesting.end()) instances = std::max(instances, level + 1 + it->second);
        });
    m_nesting[path] = std::max(objects, instances);
    return *m_templates[path];
}

void AssetDatabase::FailTemplate(const std::string& path, const std::string& message) {
    // The shortened text is both stored and thrown, so later requests report the same words as the
    // first.
    const std::string& kept = m_failed[path] = Abridged(message);
    throw LoadError(kept);
}

Asset& AssetDatabase::LoadAsset(const std::string& path, const TypeInfo& expected) {
    const std::optional<std::string> norm = Normalised(path);
    if (auto it = m_assets.find(*norm); it != m_assets.end()) return *it->second;
    OpenFile open(m_opening, *norm);
    const json desc = ReadJson(*norm);
    ReadContext ctx;
    ctx.file = *norm;
    ReferencingResolver resolver(*this, ctx);
    ctx.assets = &resolver;
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
        ctx.Fail("a data asset file needs a \"type\" (expected " + expected.name + ")");
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields")
            ctx.Fail("unknown key " + Excerpt(it.key()));
    }
    const std::string typeName = desc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    // Refuses a name that is not registered, one of another kind, and one without a factory. Fail
    // must not return here, as type is dereferenced below.
    if (!type || type->kind != TypeInfo::Kind::Asset || !type->createAsset) {
        ReadContext::Scope s(ctx, "type");
        ctx.Fail("unknown data asset type " + Excerpt(typeName));
    }
    std::unique_ptr<Asset> asset = type->createAsset();
    AssetAccess::Stamp(*asset, *norm, type);
    // Taken before the pointer moves into the map. The object itself does not move, so ref holds
    // even when nested loads make the map rehash.
    Asset& ref = *asset;
    const std::size_t mark = m_loadOrder.size();
    // Registered before its fields are read, so data assets that name each other in a loop find
    // this entry instead of reading the file without end. What they find may still be partly
    // filled.
    m_assets[*norm] = std::move(asset);
    m_loadOrder.push_back({false, *norm});
    try {
        if (desc.contains("fields")) {
            ReadContext::Scope s(ctx, "fields");
            type->ReadFields(static_cast<void*>(&ref), desc["fields"], ctx);
        }
        ref.OnLoaded();
        // Runs after OnLoaded, so the rules judge the asset as that hook leaves it.
        for (const FieldProblem& p : type->Verify(static_cast<const void*>(&ref))) {
            ReadContext::Scope f(ctx, "fields");
            ReadContext::Scope s(ctx, p.field);
            ctx.Fail(p.problem);
        }
    } catch (const LoadError&) {
        ForgetSince(mark);
        throw;
    } catch (const std::exception& e) {
        ForgetSince(mark);
        throw LoadError(*norm + ": " + e.what());
    }
    return ref;
}

void AssetDatabase::ForgetSince(std::size_t mark) {
    // Newest first: with mark 2 and five entries, the fifth, fourth and third go. A mark equal to
    // the size drops nothing.
    while (m_loadOrder.size() > mark) {
        const Loaded last = std::move(m_loadOrder.back());
        m_loadOrder.pop_back();
        if (!last.isTemplate) {
            m_assets.erase(last.path);
            continue;
        }
        if (auto it = m_templates.find(last.path); it != m_templates.end()) {
            // The prototype lives in the world, so it is destroyed there while the Template can
            // still name it.
            if (SceneObject* root = it->second->root()) world().DestroyImmediate(*root);
            m_templates.erase(it);
        }
    }
}

// The asset must not be null. The path is the key exactly as given, and LoadAsset looks up
// normalised paths. No load order entry is made, so a failed load does not roll this registration
// back.
void AssetDatabase::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    const TypeInfo* type = asset->type();
    AssetAccess::Stamp(*asset, path, type);
    m_assets[path] = std::move(asset);
}

void AssetDatabase::LoadSceneFile(const std::string& path, Scene& scene, bool awaken, bool verify) {
    const json desc = ReadJson(path);
    ObjectReader reader(world(), *this, path);
    try {
        ReadContext ctx;
        ctx.file = path;
        if (!desc.is_object()) ctx.Fail("a scene file is an object with a list of \"objects\"");
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (it.key() != "objects" && it.key() != "name")
                ctx.Fail("unknown key " + Excerpt(it.key()));
        }
        if (!desc.contains("objects") || !desc["objects"].is_array())
            ctx.Fail("a scene file needs a list of \"objects\"");
        const json& objects = desc["objects"];
        // Creates every object before any field is read. The last argument gives the object's
        // place in the file: the second one gets "/objects/1".
        for (std::size_t i = 0; i < objects.size(); ++i)
            reader.Create(objects[i], nullptr, scene, "/objects/" + std::to_string(i));
        reader.ReadFields();
        if (verify) reader.Verify();
    } catch (...) {
        // A failure at any step removes all roots made so far, so the scene keeps no half-read
        // objects.
        for (SceneObject* r : reader.roots())
            world().DestroyImmediate(*r);
        throw;
    }
    if (!awaken) return;
    // Waking one root runs hooks that may destroy another, so each is held by a Ref and skipped
    // once it gives null. This is outside the try: an exception from a hook leaves the objects in
    // the scene.
    std::vector<Ref<SceneObject>> roots(reader.roots().begin(), reader.roots().end());
    for (const Ref<SceneObject>& r : roots) {
        if (SceneObject* o = r.get()) world().Awaken(*o);
    }
}

} // namespace pa
