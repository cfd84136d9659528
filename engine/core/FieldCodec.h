#pragma once

// How each field type is read from JSON, written, copied, described to the editor and tested for
// naming something. Included by TypeBuilder.h and by the loaders; never by a component header.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace pa {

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
/// Fails with the value read and the names an enum allows.
[[noreturn]] void FailEnum(const std::string& got, const std::vector<std::string>& allowed,
                           ReadContext& ctx);

/// Whether a value names something: references, templates and assets when set, lists when not
/// empty; every other value counts as set.
template <class M> bool IsSet(const M&) {
    return true;
}
template <class T> bool IsSet(const Ref<T>& v) {
    return static_cast<bool>(v);
}
template <class T> bool IsSet(const AssetRef<T>& v) {
    return static_cast<bool>(v);
}
inline bool IsSet(const TemplateRef& v) {
    return static_cast<bool>(v);
}
template <class T> bool IsSet(const std::vector<T>& v) {
    return !v.empty();
}
} // namespace detail

template <> struct Codec<bool> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Bool; }
    static void Read(bool& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail("expected true or false, got " + std::string(v.type_name()));
        out = v.get<bool>();
    }
    static nlohmann::json Write(const bool& v, const WriteContext&) { return v; }
    static void Copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};
template <> struct Codec<int> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Int; }
    static void Read(int& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadInt(v, ctx);
    }
    static nlohmann::json Write(const int& v, const WriteContext&) { return v; }
    static void Copy(int& d, const int& s, const CopyContext&) { d = s; }
};
template <> struct Codec<float> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Float; }
    static void Read(float& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadNumber(v, ctx);
    }
    static nlohmann::json Write(const float& v, const WriteContext&) { return v; }
    static void Copy(float& d, const float& s, const CopyContext&) { d = s; }
};
template <> struct Codec<std::string> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::String; }
    static void Read(std::string& out, const nlohmann::json& v, ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string, got " + std::string(v.type_name()));
        out = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, const WriteContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};
template <int N> struct Codec<glm::vec<N, float>> {
    static void Describe(FieldInfo& f) {
        f.kind = N == 4 ? FieldKind::Color : FieldKind::Vector;
        f.dimension = N;
    }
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
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Rotation; }
    static void Read(Quat& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadQuat(v, ctx);
    }
    static nlohmann::json Write(const Quat& v, const WriteContext&) {
        const Vec3 e = QuatToEuler(v);
        return nlohmann::json::array({e.x, e.y, e.z});
    }
    static void Copy(Quat& d, const Quat& s, const CopyContext&) { d = s; }
};

/// An enum is read by member name or by the number of a member; anything else is refused with the
/// names allowed, so a renderer never indexes its tables with a value it does not know.
template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    static_assert(detail::HasEnumNames<E>,
                  "an enum field needs DescribeEnum(E) naming its members beside the enum");
    static void Describe(FieldInfo& f) {
        f.kind = FieldKind::Enum;
        for (const auto& [name, value] : DescribeEnum(E{}))
            f.enumNames.emplace_back(name);
    }
    static void Read(E& out, const nlohmann::json& v, ReadContext& ctx) {
        if (v.is_string()) {
            for (const auto& [name, value] : DescribeEnum(E{})) {
                if (v.get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
            detail::FailEnum("\"" + v.get<std::string>() + "\"", Names(), ctx);
        }
        const int n = detail::ReadInt(v, ctx);
        for (const auto& [name, value] : DescribeEnum(E{})) {
            if (static_cast<int>(value) == n) {
                out = value;
                return;
            }
        }
        detail::FailEnum(std::to_string(n), Names(), ctx);
    }
    static nlohmann::json Write(const E& v, const WriteContext&) {
        for (const auto& [name, value] : DescribeEnum(E{})) {
            if (value == v) return name;
        }
        return static_cast<int>(v);
    }
    static void Copy(E& d, const E& s, const CopyContext&) { d = s; }

private:
    static std::vector<std::string> Names() {
        FieldInfo f;
        Describe(f);
        return f.enumNames;
    }
};

template <class T> struct Codec<std::vector<T>> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::List; }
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
    static void Describe(FieldInfo& f) {
        f.kind = FieldKind::Array;
        f.dimension = static_cast<int>(N);
    }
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
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Reference; }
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
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Template; }
    static void Read(TemplateRef& out, const nlohmann::json& v, ReadContext& ctx) {
        out.asset = detail::ReadTemplate(v, ctx);
    }
    static nlohmann::json Write(const TemplateRef& v, const WriteContext&) {
        return v.asset ? nlohmann::json(v.asset->path()) : nlohmann::json();
    }
    static void Copy(TemplateRef& d, const TemplateRef& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<AssetRef<T>> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Asset; }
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
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Record; }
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

} // namespace pa
