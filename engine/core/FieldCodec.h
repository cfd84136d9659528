#pragma once

// How each field type is read from JSON, written, copied, described to the editor and tested for
// naming something. The JSON is only ever passed by reference here and handled by the functions
// in detail, defined in FieldCodec.cpp: a class describing itself does not compile the JSON
// library.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace pa {

template <class T> struct Codec;

namespace detail {
void ReadBool(bool& out, const nlohmann::json& v, ReadContext& ctx);
void WriteBool(bool v, nlohmann::json& out);
int ReadInt(const nlohmann::json& v, ReadContext& ctx);
void WriteInt(int v, nlohmann::json& out);
float ReadNumber(const nlohmann::json& v, ReadContext& ctx);
void WriteNumber(float v, nlohmann::json& out);
void ReadString(std::string& out, const nlohmann::json& v, ReadContext& ctx);
void WriteString(const std::string& v, nlohmann::json& out);
template <int N> glm::vec<N, float> ReadVec(const nlohmann::json& v, ReadContext& ctx);
Vec4 ReadColor(const nlohmann::json& v, ReadContext& ctx);
/// Writes n floats as a list.
void WriteFloats(const float* v, int n, nlohmann::json& out);
Quat ReadQuat(const nlohmann::json& v, ReadContext& ctx);

/// One member of an enum as files name it.
struct EnumName {
    const char* name;
    int value;
};
/// The member value a name or a member's number stands for; anything else fails with the names.
int ReadEnum(const nlohmann::json& v, ReadContext& ctx, const std::vector<EnumName>& names);
/// Writes a member's name (its number when it has none).
void WriteEnum(int value, const std::vector<EnumName>& names, nlohmann::json& out);

/// The length of a list value; fails when v is not a list (or, with exact, not that long).
std::size_t ReadListSize(const nlohmann::json& v, ReadContext& ctx, std::size_t exact = 0);
/// Entry i of a list value.
const nlohmann::json& ListEntry(const nlohmann::json& v, std::size_t i);
/// Makes out an empty list.
void StartList(nlohmann::json& out);
/// Appends a null entry to the list out and returns it for writing.
nlohmann::json& AppendEntry(nlohmann::json& out);

SceneObject* ReadObjectRef(const nlohmann::json& v, ReadContext& ctx);
Component* FirstComponentOf(SceneObject& o, bool (*match)(Component*));
void WriteObjectRef(const SceneObject* o, const WriteContext& ctx, nlohmann::json& out);
Template* ReadTemplate(const nlohmann::json& v, ReadContext& ctx);
Asset* ReadAsset(const nlohmann::json& v, ReadContext& ctx, const TypeInfo& expected);
/// Writes the path of a template or asset, or null.
void WritePath(const std::string* path, nlohmann::json& out);
/// Fails unless the asset read is of the class the field holds.
void CheckAssetClass(const Asset& a, bool matches, const TypeInfo& expected, ReadContext& ctx);
SceneObject* ObjectOf(Component* c);

/// Reads, writes and copies a plain record through its description.
void ReadRecord(void* out, const TypeInfo& type, const nlohmann::json& v, ReadContext& ctx);
void WriteRecord(const void* v, const TypeInfo& type, const WriteContext& ctx, nlohmann::json& out);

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
        detail::ReadBool(out, v, ctx);
    }
    static void Write(const bool& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteBool(v, out);
    }
    static void Copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};
template <> struct Codec<int> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Int; }
    static void Read(int& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadInt(v, ctx);
    }
    static void Write(const int& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteInt(v, out);
    }
    static void Copy(int& d, const int& s, const CopyContext&) { d = s; }
};
template <> struct Codec<float> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Float; }
    static void Read(float& out, const nlohmann::json& v, ReadContext& ctx) {
        out = detail::ReadNumber(v, ctx);
    }
    static void Write(const float& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteNumber(v, out);
    }
    static void Copy(float& d, const float& s, const CopyContext&) { d = s; }
};
template <> struct Codec<std::string> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::String; }
    static void Read(std::string& out, const nlohmann::json& v, ReadContext& ctx) {
        detail::ReadString(out, v, ctx);
    }
    static void Write(const std::string& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteString(v, out);
    }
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
    static void Write(const glm::vec<N, float>& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteFloats(&v[0], N, out);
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
    static void Write(const Quat& v, nlohmann::json& out, const WriteContext&) {
        const Vec3 e = QuatToEuler(v);
        detail::WriteFloats(&e[0], 3, out);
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
        for (const detail::EnumName& n : Names())
            f.enumNames.emplace_back(n.name);
    }
    static void Read(E& out, const nlohmann::json& v, ReadContext& ctx) {
        out = static_cast<E>(detail::ReadEnum(v, ctx, Names()));
    }
    static void Write(const E& v, nlohmann::json& out, const WriteContext&) {
        detail::WriteEnum(static_cast<int>(v), Names(), out);
    }
    static void Copy(E& d, const E& s, const CopyContext&) { d = s; }

private:
    static const std::vector<detail::EnumName>& Names() {
        static const std::vector<detail::EnumName> names = [] {
            std::vector<detail::EnumName> out;
            for (const auto& [name, value] : DescribeEnum(E{}))
                out.push_back({name, static_cast<int>(value)});
            return out;
        }();
        return names;
    }
};

template <class T> struct Codec<std::vector<T>> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::List; }
    static void Read(std::vector<T>& out, const nlohmann::json& v, ReadContext& ctx) {
        const std::size_t n = detail::ReadListSize(v, ctx);
        out.assign(n, T{});
        for (std::size_t i = 0; i < n; ++i) {
            ReadContext::Scope s(ctx, i);
            Codec<T>::Read(out[i], detail::ListEntry(v, i), ctx);
        }
    }
    static void Write(const std::vector<T>& v, nlohmann::json& out, const WriteContext& ctx) {
        detail::StartList(out);
        for (const T& e : v)
            Codec<T>::Write(e, detail::AppendEntry(out), ctx);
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
        detail::ReadListSize(v, ctx, N);
        for (std::size_t i = 0; i < N; ++i) {
            ReadContext::Scope s(ctx, i);
            Codec<T>::Read(out[i], detail::ListEntry(v, i), ctx);
        }
    }
    static void Write(const std::array<T, N>& v, nlohmann::json& out, const WriteContext& ctx) {
        detail::StartList(out);
        for (const T& e : v)
            Codec<T>::Write(e, detail::AppendEntry(out), ctx);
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
    static void Write(const Ref<T>& v, nlohmann::json& out, const WriteContext& ctx) {
        if constexpr (std::is_same_v<T, SceneObject>)
            detail::WriteObjectRef(v.get(), ctx, out);
        else
            detail::WriteObjectRef(v ? detail::ObjectOf(v.get()) : nullptr, ctx, out);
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
    static void Write(const TemplateRef& v, nlohmann::json& out, const WriteContext&) {
        detail::WritePath(v.asset ? &v.asset->path() : nullptr, out);
    }
    static void Copy(TemplateRef& d, const TemplateRef& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<AssetRef<T>> {
    static void Describe(FieldInfo& f) {
        f.kind = FieldKind::Asset;
        f.assetClass = []() -> const TypeInfo& { return TypeRegistry::Global().Of<T>(); };
    }
    static void Read(AssetRef<T>& out, const nlohmann::json& v, ReadContext& ctx) {
        const TypeInfo& expected = TypeRegistry::Global().Of<T>();
        Asset* a = detail::ReadAsset(v, ctx, expected);
        T* t = a ? dynamic_cast<T*>(a) : nullptr;
        if (a) detail::CheckAssetClass(*a, t != nullptr, expected, ctx);
        out = AssetRef<T>(t);
    }
    static void Write(const AssetRef<T>& v, nlohmann::json& out, const WriteContext&) {
        detail::WritePath(v ? &v->path() : nullptr, out);
    }
    static void Copy(AssetRef<T>& d, const AssetRef<T>& s, const CopyContext&) { d = s; }
};

/// Plain records (a row of bricks, a difficulty) are described like components.
template <class T>
requires(detail::Describable<T> && !std::is_base_of_v<Component, T> &&
         !std::is_base_of_v<Asset, T>) struct Codec<T> {
    static void Describe(FieldInfo& f) { f.kind = FieldKind::Record; }
    static void Read(T& out, const nlohmann::json& v, ReadContext& ctx) {
        detail::ReadRecord(&out, TypeRegistry::Global().Of<T>(), v, ctx);
    }
    static void Write(const T& v, nlohmann::json& out, const WriteContext& ctx) {
        detail::WriteRecord(&v, TypeRegistry::Global().Of<T>(), ctx, out);
    }
    static void Copy(T& d, const T& s, const CopyContext& ctx) {
        TypeRegistry::Global().Of<T>().CopyFields(&d, &s, ctx);
    }
};

} // namespace pa
