#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace pa {

using nlohmann::json;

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

void TypeInfo::ReadFields(void* object, const json& values, ReadContext& ctx) const {
    if (!values.is_object())
        ctx.Fail("expected an object of fields, got " + std::string(values.type_name()));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* f = FindField(it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + name);
        f->Read(object, it.value(), ctx);
    }
}

void FieldInfo::Read(void* object, const json& value, ReadContext& ctx) const {
    ReadContext::Scope scope(ctx, name);
    if (hasRange) detail::CheckRange(*this, value, ctx);
    access->Read(object, value, ctx);
}

json TypeInfo::WriteFields(const void* object, const WriteContext& ctx) const {
    json out = json::object();
    for (const FieldInfo& f : fields)
        out[f.name] = f.access->Write(object, ctx);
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
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    std::string s = status == 0 && out ? out.get() : name;
    if (s.rfind("pa::", 0) == 0) s = s.substr(4);
    for (std::size_t p; (p = s.find("::")) != std::string::npos;)
        s.replace(p, 2, ".");
    return s;
}

float ReadNumber(const json& v, ReadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number, got " + std::string(v.type_name()));
    const double d = v.get<double>();
    // A double beyond the float range would turn into infinity on the way in.
    if (!std::isfinite(static_cast<float>(d)))
        ctx.Fail("the number " + v.dump() + " is beyond the range of a float");
    return static_cast<float>(d);
}

int ReadInt(const json& v, ReadContext& ctx) {
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX)
            ctx.Fail("the integer " + std::to_string(i) + " is out of range");
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
        ctx.Fail("expected a whole number, got " + v.dump());
    }
    ctx.Fail("expected a whole number, got " + std::string(v.type_name()));
}

template <int N> glm::vec<N, float> ReadVec(const json& v, ReadContext& ctx) {
    glm::vec<N, float> out(0.0f);
    if (v.is_array()) {
        if (v.size() != static_cast<std::size_t>(N))
            ctx.Fail("expected " + std::to_string(N) + " numbers, got " + std::to_string(v.size()));
        for (int i = 0; i < N; ++i) {
            ReadContext::Scope s(ctx, static_cast<std::size_t>(i));
            out[i] = ReadNumber(v[static_cast<std::size_t>(i)], ctx);
        }
        return out;
    }
    if (v.is_object()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        for (auto it = v.begin(); it != v.end(); ++it) {
            int k = -1;
            for (int i = 0; i < N; ++i) {
                if (it.key() == keys[i]) k = i;
            }
            if (k < 0) ctx.Fail("unknown component \"" + it.key() + "\"");
            ReadContext::Scope s(ctx, it.key());
            out[k] = ReadNumber(it.value(), ctx);
        }
        return out;
    }
    ctx.Fail("expected a list of " + std::to_string(N) + " numbers, got " +
             std::string(v.type_name()));
}
template glm::vec<2, float> ReadVec<2>(const json&, ReadContext&);
template glm::vec<3, float> ReadVec<3>(const json&, ReadContext&);

Vec4 ReadColor(const json& v, ReadContext& ctx) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string s = v.get<std::string>();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour like \"#ff8800\", got \"" + s + "\"");
        auto byte = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (v.is_array() && v.size() == 3) {
        const Vec3 c = ReadVec<3>(v, ctx);
        return {c, 1.0f};
    }
    if (v.is_array()) {
        if (v.size() != 4) ctx.Fail("expected 3 or 4 numbers, got " + std::to_string(v.size()));
        Vec4 out;
        for (int i = 0; i < 4; ++i) {
            ReadContext::Scope s(ctx, static_cast<std::size_t>(i));
            out[i] = ReadNumber(v[static_cast<std::size_t>(i)], ctx);
        }
        return out;
    }
    ctx.Fail("expected a colour (\"#rrggbb\" or a list of numbers), got " +
             std::string(v.type_name()));
}

Quat ReadQuat(const json& v, ReadContext& ctx) {
    if (v.is_array() && v.size() == 4) {
        Vec4 q;
        for (int i = 0; i < 4; ++i) {
            ReadContext::Scope s(ctx, static_cast<std::size_t>(i));
            q[i] = ReadNumber(v[static_cast<std::size_t>(i)], ctx);
        }
        return glm::normalize(Quat(q.w, q.x, q.y, q.z));
    }
    return EulerToQuat(ReadVec<3>(v, ctx));
}

SceneObject* ReadObjectRef(const json& v, ReadContext& ctx) {
    if (v.is_null()) return nullptr;
    std::string id;
    if (v.is_string()) {
        id = v.get<std::string>();
    } else if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
        id = v["ref"].get<std::string>();
    } else {
        ctx.Fail("expected an object id (a string or {\"ref\": id}) or null");
    }
    SceneObject* o = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!o) ctx.Fail("no object \"" + id + "\" in this file");
    return o;
}

Component* FirstComponentOf(SceneObject& o, bool (*match)(Component*)) {
    for (const auto& c : o.components()) {
        if (match(c.get())) return c.get();
    }
    return nullptr;
}

SceneObject* ObjectOf(Component* c) {
    return &c->object();
}

json WriteObjectRef(const SceneObject* o, const WriteContext& ctx) {
    if (!o) return nullptr;
    return ctx.objectId ? json(ctx.objectId(*o)) : json(o->name());
}

Template* ReadTemplate(const json& v, ReadContext& ctx) {
    if (v.is_null()) return nullptr;
    if (!v.is_string())
        ctx.Fail("expected a template path or null, got " + std::string(v.type_name()));
    if (!ctx.assets) ctx.Fail("this file cannot name templates");
    return &ctx.assets->LoadTemplate(v.get<std::string>());
}

Asset* ReadAsset(const json& v, ReadContext& ctx, const TypeInfo& expected) {
    if (v.is_null()) return nullptr;
    if (!v.is_string())
        ctx.Fail("expected an asset path or null, got " + std::string(v.type_name()));
    if (!ctx.assets) ctx.Fail("this file cannot name assets");
    return &ctx.assets->LoadAsset(v.get<std::string>(), expected);
}

void FailEnum(const std::string& got, const std::vector<std::string>& allowed, ReadContext& ctx) {
    std::string names;
    for (const std::string& n : allowed)
        names += (names.empty() ? "" : ", ") + n;
    ctx.Fail("unknown value " + got + " (allowed: " + names + ")");
}

void FailDescription(const TypeInfo& type, const std::string& problem) {
    throw std::logic_error("the description of " + type.name + ": " + problem);
}

void CheckRange(const FieldInfo& f, const json& v, ReadContext& ctx) {
    if (!v.is_number()) return;
    const double d = v.get<double>();
    if (d < f.min || d > f.max) {
        auto num = [](float x) {
            std::string s = std::to_string(x);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        ctx.Fail("value " + v.dump() + " is outside the range " + num(f.min) + " to " + num(f.max));
    }
}

} // namespace detail
} // namespace pa
