#include "engine/assets/AssetDatabase.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace pa {

using nlohmann::json;

AssetDatabase::AssetDatabase(World& world) : WorldService(world), m_root(DefaultRoot()) {}

AssetDatabase::~AssetDatabase() = default;

std::filesystem::path AssetDatabase::DefaultRoot() {
    if (const char* env = std::getenv("PA_ASSETS"); env && *env) return env;
    return std::filesystem::path(PA_SOURCE_DIR) / "assets";
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path) const {
    const auto norm = NormaliseAssetPath(path);
    if (!norm)
        throw LoadError("\"" + path +
                        "\": asset paths are relative to the assets folder and stay inside it");
    return m_root / *norm;
}

json AssetDatabase::ReadJson(const std::string& path) const {
    const std::filesystem::path full = Resolve(path);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot open the file (" + full.string() + ")");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column a level designer can find.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        if (const auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        throw LoadError(path + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                        what);
    } catch (const json::exception& e) {
        // Not a syntax error but a value the parser cannot hold, such as a number beyond double.
        std::string what = e.what();
        if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError(path + ": " + what);
    }
}

Template& AssetDatabase::LoadTemplate(const std::string& path) {
    const auto norm = NormaliseAssetPath(path);
    if (!norm)
        throw LoadError("\"" + path +
                        "\": asset paths are relative to the assets folder and stay inside it");
    if (auto it = m_templates.find(*norm); it != m_templates.end()) return *it->second;
    if (m_loading.count(*norm))
        throw LoadError(*norm + ": the template contains an instance of itself");
    m_loading.insert(*norm);
    const std::size_t mark = m_loadOrder.size();
    ObjectReader reader(world(), *this, *norm);
    SceneObject* root = nullptr;
    try {
        const json desc = ReadJson(*norm);
        root = &reader.Create(desc, nullptr, world().DormantScene(), "");
        // Registered before its fields are read, so a template may name itself.
        m_templates[*norm] = std::make_unique<Template>(*norm, *root);
        m_loadOrder.push_back({true, *norm});
        reader.ReadFields();
    } catch (...) {
        m_loading.erase(*norm);
        const bool registered = m_templates.count(*norm) != 0;
        ForgetSince(mark); // a registered template's prototype is the reader's root
        if (!registered) {
            for (SceneObject* r : reader.roots())
                world().DestroyImmediate(*r);
        }
        throw;
    }
    m_loading.erase(*norm);
    return *m_templates[*norm];
}

Asset& AssetDatabase::LoadAsset(const std::string& path, const TypeInfo& expected) {
    const auto norm = NormaliseAssetPath(path);
    if (!norm)
        throw LoadError("\"" + path +
                        "\": asset paths are relative to the assets folder and stay inside it");
    if (auto it = m_assets.find(*norm); it != m_assets.end()) return *it->second;
    const json desc = ReadJson(*norm);
    ReadContext ctx;
    ctx.file = *norm;
    ctx.assets = this;
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
        ctx.Fail("a data asset file needs a \"type\" (expected " + expected.name + ")");
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields")
            ctx.Fail("unknown key \"" + it.key() + "\"");
    }
    const std::string typeName = desc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Asset || !type->createAsset) {
        ReadContext::Scope s(ctx, "type");
        ctx.Fail("unknown data asset type \"" + typeName + "\"");
    }
    std::unique_ptr<Asset> asset = type->createAsset();
    AssetAccess::Stamp(*asset, *norm, type);
    Asset& ref = *asset;
    const std::size_t mark = m_loadOrder.size();
    m_assets[*norm] = std::move(asset);
    m_loadOrder.push_back({false, *norm});
    try {
        if (desc.contains("fields")) {
            ReadContext::Scope s(ctx, "fields");
            type->ReadFields(static_cast<void*>(&ref), desc["fields"], ctx);
        }
        ref.OnLoaded();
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
    while (m_loadOrder.size() > mark) {
        const Loaded last = std::move(m_loadOrder.back());
        m_loadOrder.pop_back();
        if (!last.isTemplate) {
            m_assets.erase(last.path);
            continue;
        }
        if (auto it = m_templates.find(last.path); it != m_templates.end()) {
            if (SceneObject* root = it->second->root()) world().DestroyImmediate(*root);
            m_templates.erase(it);
        }
    }
}

void AssetDatabase::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    const TypeInfo* type = asset->type();
    AssetAccess::Stamp(*asset, path, type);
    m_assets[path] = std::move(asset);
}

void AssetDatabase::LoadSceneFile(const std::string& path, Scene& scene, bool awaken) {
    const json desc = ReadJson(path);
    ObjectReader reader(world(), *this, path);
    try {
        ReadContext ctx;
        ctx.file = path;
        if (!desc.is_object()) ctx.Fail("a scene file is an object with a list of \"objects\"");
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (it.key() != "objects" && it.key() != "name")
                ctx.Fail("unknown key \"" + it.key() + "\"");
        }
        if (!desc.contains("objects") || !desc["objects"].is_array())
            ctx.Fail("a scene file needs a list of \"objects\"");
        const json& objects = desc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            reader.Create(objects[i], nullptr, scene, "/objects/" + std::to_string(i));
        reader.ReadFields();
        reader.Verify();
    } catch (...) {
        for (SceneObject* r : reader.roots())
            world().DestroyImmediate(*r);
        throw;
    }
    if (!awaken) return;
    std::vector<Ref<SceneObject>> roots(reader.roots().begin(), reader.roots().end());
    for (const Ref<SceneObject>& r : roots) {
        if (SceneObject* o = r.get()) world().Awaken(*o);
    }
}

} // namespace pa
