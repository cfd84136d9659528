/*
 * Turns a class's description into the entries of one TypeInfo, hiding the class's types behind
 * untyped accessors and callbacks. Each Field call appends an entry, lets Codec of the value type
 * describe it, and attaches an access object that goes through either the member or the getter and
 * setter. Range, ReadOnly and Required then modify the entry added last, so they must directly
 * follow their field; Check takes its field name from that entry too.
 */
#pragma once

// The members of TypeBuilder and the two field bindings. Include this in the .cpp file where a
// class describes itself, never in a header.

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace pa {

namespace detail {

/// A field bound to a data member: reads, copies and the dump touch the member directly.
template <class Owner, class M> class MemberField final : public FieldAccess {
public:
    explicit MemberField(M Owner::*member) : m_member(member) {}
    void Read(void* o, const nlohmann::json& v, ReadContext& ctx) const override {
        Codec<M>::Read(Cast<Owner>(o)->*m_member, v, ctx);
    }
    void Write(const void* o, nlohmann::json& out, const WriteContext& ctx) const override {
        Codec<M>::Write(Cast<Owner>(o)->*m_member, out, ctx);
    }
    void Copy(void* d, const void* s, const CopyContext& ctx) const override {
        Codec<M>::Copy(Cast<Owner>(d)->*m_member, Cast<Owner>(s)->*m_member, ctx);
    }
    // The detail:: prefix is required: a plain IsSet would find this member function, which hides
    // the namespace one.
    bool IsSet(const void* o) const override { return detail::IsSet(Cast<Owner>(o)->*m_member); }

private:
    M Owner::*m_member;
};

/// A field bound to a getter and a setter: a value is read (or copied) whole into a temporary,
/// then handed to the setter, so the class's clamping and derived state apply.
template <class Owner, class M, class Get, class Set>
class PropertyField final : public FieldAccess {
public:
    PropertyField(Get get, Set set) : m_get(get), m_set(set) {}
    void Read(void* o, const nlohmann::json& v, ReadContext& ctx) const override {
        // Starts from the current value, so whatever the codec leaves untouched keeps its old
        // content. If the codec throws, the setter is never reached and the object keeps its
        // state.
        M value = (Cast<Owner>(o)->*m_get)();
        Codec<M>::Read(value, v, ctx);
        (Cast<Owner>(o)->*m_set)(value);
    }
    void Write(const void* o, nlohmann::json& out, const WriteContext& ctx) const override {
        Codec<M>::Write((Cast<Owner>(o)->*m_get)(), out, ctx);
    }
    void Copy(void* d, const void* s, const CopyContext& ctx) const override {
        // The temporary begins as the destination's value and the source is only read through its
        // getter; the setter runs on the destination alone.
        M value = (Cast<Owner>(d)->*m_get)();
        Codec<M>::Copy(value, (Cast<Owner>(s)->*m_get)(), ctx);
        (Cast<Owner>(d)->*m_set)(value);
    }
    bool IsSet(const void* o) const override { return detail::IsSet((Cast<Owner>(o)->*m_get)()); }

private:
    Get m_get;
    Set m_set;
};

/// The class a member-function pointer belongs to.
template <class F> struct MemberOf;
// Two forms are needed because const is part of a member function's type: getters usually match
// the second, setters this one. Functions declared noexcept match neither.
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using type = C; };
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...) const> { using type = C; };

[[noreturn]] void FailDescription(const TypeInfo& type, const std::string& problem);
} // namespace detail

// The returned reference points into the fields vector, so it holds only until the next field is
// added; callers finish the entry before returning.
template <class T> FieldInfo& TypeBuilder<T>::Add(std::string name) {
    FieldInfo& f = m_info.fields.emplace_back();
    f.name = std::move(name);
    f.group = m_group;
    return f;
}

// Applies to fields added from here on, until the next Group; entries already added keep the
// heading they copied.
template <class T> TypeBuilder<T>& TypeBuilder<T>::Group(std::string heading) {
    m_group = std::move(heading);
    return *this;
}

template <class T>
template <class Owner, class M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M Owner::*member) {
    // A member inherited from a base deduces Owner as that base, not T, so the test accepts bases
    // of T as well as T itself.
    static_assert(std::is_base_of_v<Owner, T>, "the member belongs to another class");
    FieldInfo& f = Add(std::move(name));
    Codec<M>::Describe(f);
    f.access = std::make_shared<detail::MemberField<Owner, M>>(member);
    return *this;
}

// M is the getter's result without const or reference: a getter returning const Vec3& gives Vec3,
// so PropertyField works on its own copy. The getter must be callable on a const object.
template <class T>
template <class Get, class Set>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, Get getter, Set setter) {
    using Owner = typename detail::MemberOf<Get>::type;
    using M = std::remove_cvref_t<std::invoke_result_t<Get, const Owner&>>;
    static_assert(std::is_base_of_v<Owner, T>, "the getter belongs to another class");
    static_assert(std::is_base_of_v<typename detail::MemberOf<Set>::type, T>,
                  "the setter belongs to another class");
    static_assert(std::is_invocable_v<Set, Owner&, const M&>,
                  "the setter must take what the getter returns");
    FieldInfo& f = Add(std::move(name));
    Codec<M>::Describe(f);
    f.hasSetter = true;
    f.access = std::make_shared<detail::PropertyField<Owner, M, Get, Set>>(getter, setter);
    return *this;
}

template <class T> TypeBuilder<T>& TypeBuilder<T>::Range(float min, float max) {
    FieldInfo& f = m_info.fields.back();
    f.hasRange = true;
    f.min = min;
    f.max = max;
    return *this;
}

template <class T> TypeBuilder<T>& TypeBuilder<T>::ReadOnly() {
    m_info.fields.back().readOnly = true;
    return *this;
}

template <class T> TypeBuilder<T>& TypeBuilder<T>::Required() {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                  "Required and Check apply to components and data assets");
    FieldInfo& f = m_info.fields.back();
    // The kind is known only once the codec has described the field, so this is tested when the
    // description runs, not at compile time. A Float field, for example, ends in FailDescription.
    if (f.kind != FieldKind::Reference && f.kind != FieldKind::Template &&
        f.kind != FieldKind::Asset && f.kind != FieldKind::List)
        detail::FailDescription(m_info, "\"" + f.name +
                                            "\" cannot be required: only references, templates, "
                                            "assets and lists can name nothing");
    f.required = true;
    return *this;
}

template <class T>
template <class Pred>
TypeBuilder<T>& TypeBuilder<T>::Check(Pred pass, std::string why) {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                  "Required and Check apply to components and data assets");
    static_assert(std::is_invocable_r_v<bool, Pred, const T&>, "a check is a bool(const T&)");
    CheckInfo c;
    c.pass = [pass = std::move(pass)](const void* o) { return pass(*detail::Cast<T>(o)); };
    c.why = std::move(why);
    // The field is whichever was described last at this moment: after Field a, Check, Field b, the
    // check names a. Inherited fields count too, and a check placed before any field names none.
    if (!m_info.fields.empty()) c.field = m_info.fields.back().name;
    m_info.checks.push_back(std::move(c));
    return *this;
}

template <class T>
template <class Owner>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, T>, "the method belongs to another class");
    // Casts down to T first and then up to Owner, because Owner may be a base of T unrelated to
    // Component. The downcast is unchecked, so the caller must pass a component that really is a
    // T.
    m_info.methods.push_back({std::move(name), [method](Component& c) {
                                  (static_cast<Owner&>(static_cast<T&>(c)).*method)();
                              }});
    return *this;
}

template <class T>
template <class Owner>
TypeBuilder<T>& TypeBuilder<T>::Command(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, T>,
                  "a command is a method of the component");
    m_info.commands.push_back({std::move(name), [method](Component& c) {
                                   (static_cast<Owner&>(static_cast<T&>(c)).*method)();
                               }});
    return *this;
}

template <class T> TypeBuilder<T>& TypeBuilder<T>::CreateMenu(std::string path) {
    static_assert(std::is_base_of_v<Asset, T>, "creation menus list data-asset classes");
    m_info.createMenu = std::move(path);
    return *this;
}

// The base describes itself into the same TypeInfo, so its entries land where Inherit is called;
// calling it first lists base fields first. The base's builder has its own group heading, so
// headings do not carry over between the two classes. A Range or Required placed straight after
// Inherit would change the last field in the shared list, usually one of the base's.
template <class T> template <class Base> TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<Base, T> && detail::Describable<Base>,
                  "Inherit takes a described base class");
    TypeBuilder<Base> b(m_info);
    Base::Describe(b);
    return *this;
}

} // namespace pa
