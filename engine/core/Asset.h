#pragma once

#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace pa {

class SceneObject;
struct TypeInfo;

/// A shared data asset (a brick kind, a material, a sound clip). Loaded once from its file and
/// shared by reference: identity is pointer identity. Never changed at run time unless copied
/// first.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    /// The file the asset came from (empty for assets made in code).
    const std::string& path() const { return m_path; }
    /// The registered description of the asset's class.
    const TypeInfo* type() const { return m_type; }
    /// Called after the asset's fields were read from its file; may throw LoadError.
    virtual void OnLoaded() {}

private:
    friend class AssetAccess;
    std::string m_path;
    const TypeInfo* m_type = nullptr;
};

/// Gives loaders the right to stamp an asset's path and type.
class AssetAccess {
public:
    static void Stamp(Asset& asset, std::string path, const TypeInfo* type) {
        asset.m_path = std::move(path);
        asset.m_type = type;
    }
};

/// A field that names a shared data asset of class T.
template <class T> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* asset) : m_asset(asset) {}
    T* get() const { return m_asset; }
    T* operator->() const { return m_asset; }
    T& operator*() const { return *m_asset; }
    explicit operator bool() const { return m_asset != nullptr; }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.m_asset == b.m_asset; }

private:
    T* m_asset = nullptr;
};

/// A stored object tree (with children and components) that is cloned on demand. Its prototype
/// lives in the world's dormant scene and takes no part in the frame.
class Template {
public:
    Template(std::string path, SceneObject& root);
    /// The file the template came from.
    const std::string& path() const { return m_path; }
    /// The prototype root (never active in the frame).
    SceneObject* root() const;

private:
    std::string m_path;
    Ref<SceneObject> m_root;
};

/// A field that names a template.
struct TemplateRef {
    Template* asset = nullptr;
    explicit operator bool() const { return asset != nullptr; }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
        return a.asset == b.asset;
    }
};

} // namespace pa
