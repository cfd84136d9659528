/*
 * Holds the catalogue of described classes and the generic work done through a TypeInfo.
 * Registration goes through Name, which keeps the registration-order list and the name map in
 * step. Loading goes from ReadFields to FieldInfo::Read, which checks the range and hands the
 * value to the field's FieldAccess; writing and copying go straight to the access objects. Objects
 * are passed as untyped addresses, so the caller must pair each one with its own TypeInfo.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Excerpt.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace pa {

using nlohmann::json;

namespace {
/// Fails when a number lies outside the field's range.
void CheckRange(const FieldInfo& f, const json& v, ReadContext& ctx) {
    // Other JSON types pass through, leaving the field's own reader to judge them.
    if (!v.is_number()) return;
    const double d = v.get<double>();
    if (d < f.min || d > f.max) {
        // Six decimals come out of to_string, so 0.5 arrives as "0.500000" and is cut to "0.5",
        // while 10 becomes "10." and then "10".
        auto num = [](float x) {
            std::string s = std::to_string(x);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        ctx.Fail("value " + v.dump() + " is outside the range " + num(f.min) + " to " + num(f.max));
    }
}
} // namespace

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Name(TypeInfo& info, std::string name) {
    auto it = m_byName.find(name);
    if (it != m_byName.end()) {
        if (it->second == &info) return info;
        throw std::logic_error("two classes registered as " + name);
    }
    // Only a class already in the list owns its map entry. One that was built but not yet named
    // carries its C++ name, and erasing by that could drop another class's entry.
    if (std::find(m_registered.begin(), m_registered.end(), &info) != m_registered.end())
        m_byName.erase(info.name);
    else
        m_registered.push_back(&info);
    info.name = name;
    m_byName.emplace(std::move(name), &info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

bool InvokeMethod(Component& c, std::string_view name) {
    const TypeInfo* t = c.type();
    const MethodInfo* m = t ? t->FindMethod(name) : nullptr;
    if (!m) return false;
    m->call(c);
    return true;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const MethodInfo& m : methods) {
        if (m.name == n) return &m;
    }
    return nullptr;
}

const CommandInfo* TypeInfo::FindCommand(std::string_view n) const {
    for (const CommandInfo& c : commands) {
        if (c.name == n) return &c;
    }
    return nullptr;
}

void TypeInfo::ReadFields(void* object, const json& values, ReadContext& ctx) const {
    if (!values.is_object())
        ctx.Fail("expected an object of fields, got " + std::string(values.type_name()));
    // Keys come in the JSON object's own sorted order, not description order, so a setter must not
    // count on another field being read first.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* f = FindField(it.key());
        // The next line uses f unchecked, so this relies on Fail not returning.
        if (!f) ctx.Fail("unknown field " + Excerpt(it.key()) + " of " + name);
        f->Read(object, it.value(), ctx);
    }
}

void FieldInfo::Read(void* object, const json& value, ReadContext& ctx) const {
    // Opened before the range check so that a range error names the field too.
    ReadContext::Scope scope(ctx, name);
    if (hasRange) CheckRange(*this, value, ctx);
    access->Read(object, value, ctx);
}

json TypeInfo::WriteFields(const void* object, const WriteContext& ctx) const {
    json out = json::object();
    for (const FieldInfo& f : fields)
        f.access->Write(object, out[f.name], ctx);
    return out;
}

void TypeInfo::CopyFields(void* dst, const void* src, const CopyContext& ctx) const {
    for (const FieldInfo& f : fields)
        f.access->Copy(dst, src, ctx);
}

std::vector<FieldProblem> TypeInfo::Verify(const void* object) const {
    std::vector<FieldProblem> out;
    for (const FieldInfo& f : fields) {
        if (f.required && !f.access->IsSet(object))
            out.push_back({f.name, f.kind == FieldKind::List ? "is required but the list is empty"
                                                             : "is required but names nothing"});
    }
    for (const CheckInfo& c : checks) {
        if (!c.pass(object)) out.push_back({c.field, c.why});
    }
    return out;
}

namespace detail {

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. If it fails, the raw name is used;
    // "pa::Brick::Row" ends as "Brick.Row".
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    std::string s = status == 0 && out ? out.get() : name;
    if (s.rfind("pa::", 0) == 0) s = s.substr(4);
    for (std::size_t p; (p = s.find("::")) != std::string::npos;)
        s.replace(p, 2, ".");
    return s;
}

void FailDescription(const TypeInfo& type, const std::string& problem) {
    throw std::logic_error("the description of " + type.name + ": " + problem);
}

} // namespace detail
} // namespace pa
