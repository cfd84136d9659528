#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace pa {

class Asset;
class Object;
class SceneObject;
class Template;
struct TypeInfo;

/// A file that cannot be loaded: the message names the file, the JSON path and the problem.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Finds the templates and data assets that fields name by path.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    /// The template at path; throws LoadError when it cannot be loaded.
    virtual Template& LoadTemplate(const std::string& path) = 0;
    /// The data asset at path, which must be of class expected; throws LoadError otherwise.
    virtual Asset& LoadAsset(const std::string& path, const TypeInfo& expected) = 0;
};

/// Where a field is being read from, for references and for error messages.
class ReadContext {
public:
    /// The file being read (named in errors).
    std::string file;
    /// Finds an object of the same file by its id; nullptr when there is none.
    std::function<SceneObject*(const std::string& id)> findObject;
    /// Resolves template and asset paths; nullptr when the file may not name any.
    AssetResolver* assets = nullptr;

    /// Throws LoadError "file: /json/path: problem".
    [[noreturn]] void Fail(const std::string& problem) const;
    /// The current JSON path, such as /objects/2/components/0/m_speed.
    std::string Where() const;
    /// Enters a JSON key for the duration of a scope.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string key) : m_ctx(ctx) {
            ctx.m_path.push_back(std::move(key));
        }
        Scope(ReadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { m_ctx.m_path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& m_ctx;
    };

private:
    std::vector<std::string> m_path;
};

/// How references are written out when fields are dumped.
struct WriteContext {
    /// Names an object (a path from its scene root by default).
    std::function<std::string(const SceneObject&)> objectId;
};

/// Maps the objects and components of a source tree to their clones while fields are copied.
struct CopyContext {
    std::unordered_map<const Object*, Object*> clones;
    /// The clone of o when o is inside the cloned tree, else o itself.
    Object* Remap(const Object* o) const {
        auto it = clones.find(o);
        return it == clones.end() ? const_cast<Object*>(o) : it->second;
    }
};

} // namespace pa
