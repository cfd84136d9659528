#pragma once

// The catalogue of described classes and the declaration of TypeBuilder. Light on purpose: it is
// reached from every component header through SceneObject.h. The field machinery (codecs, the
// JSON library, TypeBuilder's members) is in TypeBuilder.h, included where a class describes
// itself.

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace pa {

class Component;

/// Collects the description of class T inside its static Describe function. Its members are
/// defined in engine/core/TypeBuilder.h, which a Describe body includes.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// Starts an editor group; the fields that follow belong to it.
    TypeBuilder& Group(std::string heading);
    /// Describes a field by the name used in files, bound to a member of T or of one of its
    /// bases; reads and copies write the member directly.
    template <class Owner, class M> TypeBuilder& Field(std::string name, M Owner::*member);
    /// Describes a field bound to its getter and setter: reads, edits and clones go through the
    /// setter (so its clamping and derived state apply), dumps through the getter.
    template <class Get, class Set> TypeBuilder& Field(std::string name, Get getter, Set setter);
    /// Limits the last field to [min, max]; files with values outside are rejected.
    TypeBuilder& Range(float min, float max);
    /// Marks the last field read-only in the inspector.
    TypeBuilder& ReadOnly();
    /// Marks the last field (a reference, template, asset or list) as required: a scene in which
    /// it names nothing (or the list is empty) is refused by the loader and by validate.
    TypeBuilder& Required();
    /// Adds a rule pass(const T&) that a loaded scene must satisfy; why says what breaks it. The
    /// rule is reported against the field described last.
    template <class Pred> TypeBuilder& Check(Pred pass, std::string why);
    /// Makes a method callable by name.
    template <class Owner> TypeBuilder& Method(std::string name, void (Owner::*method)());
    /// Offers a method of a component as a level-editor command called name (context menu).
    template <class Owner> TypeBuilder& Command(std::string name, void (Owner::*method)());
    /// Lists a data-asset class in the editor's creation menu under path ("Bricks/New Brick").
    TypeBuilder& CreateMenu(std::string path);
    /// Adds the fields, checks and methods a base class describes.
    template <class Base> TypeBuilder& Inherit();

private:
    FieldInfo& Add(std::string name);

    TypeInfo& m_info;
    std::string m_group;
};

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

namespace detail {
// &T::Update names Component's own (empty) hook unless T or a class between declares one; where
// the name is unclear (overloads, access) the hook counts as declared.
template <class T> constexpr unsigned char FrameHooksOf() {
    using Hook = void (Component::*)();
    unsigned char hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
        hooks |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; })
        hooks |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
        hooks |= kLateUpdateHook;
    return hooks;
}
} // namespace detail

template <class T> TypeInfo& TypeRegistry::Build() {
    auto info = std::make_unique<TypeInfo>();
    info->name = detail::Demangle(typeid(T).name());
    if constexpr (std::is_base_of_v<Component, T>) {
        info->kind = TypeInfo::Kind::Component;
        info->frameHooks = detail::FrameHooksOf<T>();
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
