#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Serialization.h"

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pa {

class Component;
struct TypeInfo;

/// Reads, writes and copies one field of an object whose address is given untyped.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void Read(void* object, const nlohmann::json& value, ReadContext& ctx) const = 0;
    virtual nlohmann::json Write(const void* object, const WriteContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
};

/// One described field: its name as written in files, its editor group and range.
struct FieldInfo {
    std::string name;
    std::string group;
    std::string typeName;
    bool hasRange = false;
    float min = 0.0f;
    float max = 0.0f;
    bool readOnly = false;
    std::shared_ptr<const FieldAccess> access;
};

/// One method callable by name (delayed calls, animation events, button bindings).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

/// The description of a component, data-asset or plain-record class.
struct TypeInfo {
    enum class Kind { Component, Asset, Record };
    Kind kind = Kind::Record;
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<std::unique_ptr<Asset>(const Asset&)> copyAsset;

    /// The field called name, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// The method called name, or nullptr.
    const MethodInfo* FindMethod(std::string_view name) const;
    /// Reads every field present in a JSON object; unknown keys are errors.
    void ReadFields(void* object, const nlohmann::json& fields, ReadContext& ctx) const;
    /// Writes every field into a JSON object.
    nlohmann::json WriteFields(const void* object, const WriteContext& ctx) const;
    /// Copies every field from src to dst, remapping references.
    void CopyFields(void* dst, const void* src, const CopyContext& ctx) const;
};

template <class T> class TypeBuilder;

namespace detail {
template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
template <class T>
concept HasEnumNames = requires {
    DescribeEnum(T{});
};

/// Turns the untyped address used by field accessors back into a T.
template <class T> T* Cast(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(p));
    else if constexpr (std::is_base_of_v<Asset, T>)
        return static_cast<T*>(static_cast<Asset*>(p));
    else
        return static_cast<T*>(p);
}
template <class T> const T* Cast(const void* p) {
    return Cast<T>(const_cast<void*>(p));
}
template <class T> void* Untyped(T* p) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<void*>(static_cast<Component*>(p));
    else if constexpr (std::is_base_of_v<Asset, T>)
        return static_cast<void*>(static_cast<Asset*>(p));
    else
        return static_cast<void*>(p);
}
std::string Demangle(const char* name);
} // namespace detail

/// Catalogue of every described class, by C++ type and by the name used in files.
class TypeRegistry {
public:
    /// The program-wide catalogue (class descriptions are static data, not world state).
    static TypeRegistry& Global();

    /// The description of T, built from T::Describe on first use.
    template <class T> TypeInfo& Of() {
        static TypeInfo* info = &Build<T>();
        return *info;
    }
    /// Registers component class T under name for scene files.
    template <class T> TypeInfo& AddComponent(std::string name) {
        return Name(Of<T>(), std::move(name));
    }
    /// Registers data-asset class T under name for asset files.
    template <class T> TypeInfo& AddAsset(std::string name) {
        return Name(Of<T>(), std::move(name));
    }
    /// Registers plain-record class T under name (for dumps and the inspector).
    template <class T> TypeInfo& AddRecord(std::string name) {
        return Name(Of<T>(), std::move(name));
    }

    /// The registered class called name, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    /// Every registered class, in registration order.
    const std::vector<TypeInfo*>& registered() const { return m_registered; }

private:
    template <class T> TypeInfo& Build();
    TypeInfo& Name(TypeInfo& info, std::string name);

    std::vector<std::unique_ptr<TypeInfo>> m_all;
    std::vector<TypeInfo*> m_registered;
    std::unordered_map<std::string, TypeInfo*> m_byName;
};

/// Calls the method registered as name on c; false when c's class has no such method.
bool InvokeMethod(Component& c, std::string_view name);

// ---------------------------------------------------------------------------------------------
// Codecs: how each field type is read from JSON, written and copied.

template <class T> struct Codec;

namespace detail {
float ReadNumber(const nlohmann::json& v, ReadContext& ctx);
int ReadInt(const nlohmann::json& v, ReadContext& ctx);
template <int N> glm::vec<N, float> ReadVec(const nlohmann::json& v, ReadContext& ctx);
Vec4 ReadColor(const nlohmann::json& v, ReadContext& ctx);
Quat ReadQuat(const nlohmann::json& v, ReadContext& ctx);
SceneObject* ReadObjectRef(const nlohmann::json& v, ReadContext& ctx);
Component* FirstComponentOf(SceneObject& o, bool (*match)(Component*));
nlohmann::json WriteObjectRef(const SceneObject* o, const WriteContext& ctx);
Template* ReadTemplate(const nlohmann::json& v, ReadContext& ctx);
Asset* ReadAsset(const nlohmann::json& v, ReadContext& ctx, const TypeInfo& expected);
SceneObject* ObjectOf(Component* c);
} // namespace detail

template <> struct Codec<bool> {
    static constexpr const char* kName = "bool";
    static void Read(bool& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail("expected true or false, got " + std::string(v.type_name()));
        out = v.get<bool>();
    }
    static nlohmann::json Write(const bool& v, const WriteContext&) { return v; }
    static void Copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};
template <> struct Codec<int> {
    static constexpr const char* kName = "int";
    static void Read(int& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadInt(v, ctx);
    }
    static nlohmann::json Write(const int& v, const WriteContext&) { return v; }
    static void Copy(int& d, const int& s, const CopyContext&) { d = s; }
};
template <> struct Codec<float> {
    static constexpr const char* kName = "float";
    static void Read(float& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadNumber(v, ctx);
    }
    static nlohmann::json Write(const float& v, const WriteContext&) { return v; }
    static void Copy(float& d, const float& s, const CopyContext&) { d = s; }
};
template <> struct Codec<std::string> {
    static constexpr const char* kName = "string";
    static void Read(std::string& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string, got " + std::string(v.type_name()));
        out = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, const WriteContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};
template <int N> struct Codec<glm::vec<N, float>> {
    static constexpr const char* kName = N == 2 ? "Vec2" : N == 3 ? "Vec3" : "Vec4";
    static void Read(glm::vec<N, float>& out, const nlohmann::json& v, ReadContext& ctx) {
        if constexpr (N == 4)
            out = detail::ReadColor(v, ctx);
        else
            out = detail::ReadVec<N>(v, ctx);
    }
    static nlohmann::json Write(const glm::vec<N, float>& v, const WriteContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
    static void Copy(glm::vec<N, float>& d, const glm::vec<N, float>& s, const CopyContext&) {
        d = s;
    }
};
template <> struct Codec<Quat> {
    static constexpr const char* kName = "Quat";
    static void Read(Quat& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadQuat(v, ctx);
    }
    static nlohmann::json Write(const Quat& v, const WriteContext&) {
        const Vec3 e = QuatToEuler(v);
        return nlohmann::json::array({e.x, e.y, e.z});
    }
    static void Copy(Quat& d, const Quat& s, const CopyContext&) { d = s; }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    static constexpr const char* kName = "enum";
    static void Read(E& out, const nlohmann::json& v, ReadContext& ctx) {
        if constexpr (detail::HasEnumNames<E>) {
            if (v.is_string()) {
                for (const auto& [name, value] : DescribeEnum(E{})) {
                    if (v.get<std::string>() == name) {
                        out = value;
                        return;
                    }
                }
                ctx.Fail("unknown value \"" + v.get<std::string>() + "\"");
            }
        }
        out = static_cast<E>(detail::ReadInt(v, ctx));
    }
    static nlohmann::json Write(const E& v, const WriteContext&) {
        if constexpr (detail::HasEnumNames<E>) {
            for (const auto& [name, value] : DescribeEnum(E{})) {
                if (value == v) return name;
            }
        }
        return static_cast<int>(v);
    }
    static void Copy(E& d, const E& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<std::vector<T>> {
    static constexpr const char* kName = "list";
    static void Read(std::vector<T>& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list, got " + std::string(v.type_name()));
        out.assign(v.size(), T{});
        for (std::size_t i = 0; i < v.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            Codec<T>::Read(out[i], v[i], ctx);
        }
    }
    static nlohmann::json Write(const std::vector<T>& v, const WriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& e : v)
            a.push_back(Codec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& ctx) {
        d.assign(s.size(), T{});
        for (std::size_t i = 0; i < s.size(); ++i)
            Codec<T>::Copy(d[i], s[i], ctx);
    }
};

template <class T, std::size_t N> struct Codec<std::array<T, N>> {
    static constexpr const char* kName = "array";
    static void Read(std::array<T, N>& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_array() || v.size() != N)
            ctx.Fail("expected a list of " + std::to_string(N) + " entries");
        for (std::size_t i = 0; i < N; ++i) {
            ReadContext::Scope s(ctx, i);
            Codec<T>::Read(out[i], v[i], ctx);
        }
    }
    static nlohmann::json Write(const std::array<T, N>& v, const WriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& e : v)
            a.push_back(Codec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(std::array<T, N>& d, const std::array<T, N>& s, const CopyContext& ctx) {
        for (std::size_t i = 0; i < N; ++i)
            Codec<T>::Copy(d[i], s[i], ctx);
    }
};

template <class T> struct Codec<Ref<T>> {
    static constexpr const char* kName = "ref";
    static void Read(Ref<T>& out, const nlohmann::json& v, ReadContext& ctx) {
        SceneObject* o = detail::ReadObjectRef(v, ctx);
        if (!o) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<T>(o);
        } else {
            Component* c = detail::FirstComponentOf(
                *o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
            if (!c) ctx.Fail("the referenced object has no " + detail::Demangle(typeid(T).name()));
            out = Ref<T>(dynamic_cast<T*>(c));
        }
    }
    static nlohmann::json Write(const Ref<T>& v, const WriteContext& ctx) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return detail::WriteObjectRef(v.get(), ctx);
        else
            return detail::WriteObjectRef(v ? detail::ObjectOf(v.get()) : nullptr, ctx);
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CopyContext& ctx) {
        T* p = s.get();
        d = p ? Ref<T>(static_cast<T*>(ctx.Remap(p))) : Ref<T>();
    }
};

template <> struct Codec<TemplateRef> {
    static constexpr const char* kName = "template";
    static void Read(TemplateRef& out, const nlohmann::json& v, ReadContext& ctx) {
        out.asset = detail::ReadTemplate(v, ctx);
    }
    static nlohmann::json Write(const TemplateRef& v, const WriteContext&) {
        return v.asset ? nlohmann::json(v.asset->path()) : nlohmann::json();
    }
    static void Copy(TemplateRef& d, const TemplateRef& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<AssetRef<T>> {
    static constexpr const char* kName = "asset";
    static void Read(AssetRef<T>& out, const nlohmann::json& v, ReadContext& ctx) {
        const TypeInfo& expected = TypeRegistry::Global().Of<T>();
        Asset* a = detail::ReadAsset(v, ctx, expected);
        T* t = a ? dynamic_cast<T*>(a) : nullptr;
        if (a && !t)
            ctx.Fail("\"" + a->path() + "\" is a " +
                     (a->type() ? a->type()->name : std::string("?")) + ", not a " + expected.name);
        out = AssetRef<T>(t);
    }
    static nlohmann::json Write(const AssetRef<T>& v, const WriteContext&) {
        return v ? nlohmann::json(v->path()) : nlohmann::json();
    }
    static void Copy(AssetRef<T>& d, const AssetRef<T>& s, const CopyContext&) { d = s; }
};

/// Plain records (a row of bricks, a difficulty) are described like components.
template <class T>
requires(detail::Describable<T> && !std::is_base_of_v<Component, T> &&
         !std::is_base_of_v<Asset, T>) struct Codec<T> {
    static constexpr const char* kName = "record";
    static void Read(T& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected an object, got " + std::string(v.type_name()));
        TypeRegistry::Global().Of<T>().ReadFields(&out, v, ctx);
    }
    static nlohmann::json Write(const T& v, const WriteContext& ctx) {
        return TypeRegistry::Global().Of<T>().WriteFields(&v, ctx);
    }
    static void Copy(T& d, const T& s, const CopyContext& ctx) {
        TypeRegistry::Global().Of<T>().CopyFields(&d, &s, ctx);
    }
};

namespace detail {
template <class Owner, class M> class MemberField final : public FieldAccess {
public:
    explicit MemberField(M Owner::*member) : m_member(member) {}
    void Read(void* o, const nlohmann::json& v, ReadContext& ctx) const override {
        Codec<M>::Read(Cast<Owner>(o)->*m_member, v, ctx);
    }
    nlohmann::json Write(const void* o, const WriteContext& ctx) const override {
        return Codec<M>::Write(Cast<Owner>(o)->*m_member, ctx);
    }
    void Copy(void* d, const void* s, const CopyContext& ctx) const override {
        Codec<M>::Copy(Cast<Owner>(d)->*m_member, Cast<Owner>(s)->*m_member, ctx);
    }

private:
    M Owner::*m_member;
};
void CheckRange(const FieldInfo& f, const nlohmann::json& v, ReadContext& ctx);
} // namespace detail

/// Collects the description of class T inside its static Describe function.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// Starts an editor group; the fields that follow belong to it.
    TypeBuilder& Group(std::string heading) {
        m_group = std::move(heading);
        return *this;
    }
    /// Describes a field by the name used in files (declared on T or one of its bases).
    template <class Owner, class M>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Field(std::string name, M Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.group = m_group;
        f.typeName = Codec<M>::kName;
        f.access = std::make_shared<detail::MemberField<Owner, M>>(member);
        m_info.fields.push_back(std::move(f));
        return *this;
    }
    /// Limits the last field to [min, max]; files with values outside are rejected.
    TypeBuilder& Range(float min, float max) {
        FieldInfo& f = m_info.fields.back();
        f.hasRange = true;
        f.min = min;
        f.max = max;
        return *this;
    }
    /// Marks the last field read-only in the inspector.
    TypeBuilder& ReadOnly() {
        m_info.fields.back().readOnly = true;
        return *this;
    }
    /// Makes a method callable by name.
    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& Method(std::string name,
                                                             void (Owner::*method)()) {
        m_info.methods.push_back({std::move(name), [method](Component& c) {
                                      (static_cast<Owner&>(static_cast<T&>(c)).*method)();
                                  }});
        return *this;
    }
    /// Adds the fields and methods a base class describes.
    template <class Base>
    requires std::is_base_of_v<Base, T> && detail::Describable<Base> TypeBuilder& Inherit() {
        TypeBuilder<Base> b(m_info);
        Base::Describe(b);
        return *this;
    }

private:
    TypeInfo& m_info;
    std::string m_group;
};

template <class T> TypeInfo& TypeRegistry::Build() {
    auto info = std::make_unique<TypeInfo>();
    info->name = detail::Demangle(typeid(T).name());
    if constexpr (std::is_base_of_v<Component, T>) {
        info->kind = TypeInfo::Kind::Component;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info->kind = TypeInfo::Kind::Asset;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->createAsset = [] { return std::unique_ptr<Asset>(new T()); };
            if constexpr (std::is_copy_constructible_v<T>)
                info->copyAsset = [](const Asset& a) {
                    return std::unique_ptr<Asset>(new T(static_cast<const T&>(a)));
                };
        }
    } else {
        info->kind = TypeInfo::Kind::Record;
    }
    TypeInfo& ref = *info;
    m_all.push_back(std::move(info));
    if constexpr (detail::Describable<T>) {
        TypeBuilder<T> b(ref);
        T::Describe(b);
    }
    return ref;
}

} // namespace pa
