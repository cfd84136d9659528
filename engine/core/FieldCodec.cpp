/*
 * Converts field values between JSON and C++ on behalf of the Codec templates. The readers test
 * the JSON type before fetching the value and rely on ctx.Fail not returning: several of them end
 * in it without a return value. References, templates and assets appear in the JSON as ids or
 * paths, resolved through the callback and loader the read context carries. Records are handed to
 * their class description, which reads or writes their fields.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Component.h"
#include "engine/core/Excerpt.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace pa::detail {

using nlohmann::json;

void ReadBool(bool& out, const json& v, ReadContext& ctx) {
    if (!v.is_boolean()) ctx.Fail("expected true or false, got " + std::string(v.type_name()));
    out = v.get<bool>();
}

void WriteBool(bool v, json& out) {
    out = v;
}

void WriteInt(int v, json& out) {
    out = v;
}

void WriteNumber(float v, json& out) {
    out = v;
}

void ReadString(std::string& out, const json& v, ReadContext& ctx) {
    if (!v.is_string()) ctx.Fail("expected a string, got " + std::string(v.type_name()));
    out = v.get<std::string>();
}

void WriteString(const std::string& v, json& out) {
    out = v;
}

void WriteFloats(const float* v, int n, json& out) {
    out = json::array();
    for (int i = 0; i < n; ++i)
        out.push_back(v[i]);
}

// Strings are matched against names only, so "2" is not taken as the number 2. Numbers go through
// ReadInt and must equal a listed value, which is why the caller can cast the result to its enum.
int ReadEnum(const json& v, ReadContext& ctx, const std::vector<EnumName>& names) {
    std::string got;
    if (v.is_string()) {
        for (const EnumName& n : names) {
            if (v.get<std::string>() == n.name) return n.value;
        }
        got = Excerpt(v.get<std::string>());
    } else {
        const int value = ReadInt(v, ctx);
        for (const EnumName& n : names) {
            if (n.value == value) return value;
        }
        got = std::to_string(value);
    }
    std::string allowed;
    for (const EnumName& n : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(n.name);
    ctx.Fail("unknown value " + got + " (allowed: " + allowed + ")");
}

// When two names share a value, the first one listed is written.
void WriteEnum(int value, const std::vector<EnumName>& names, json& out) {
    for (const EnumName& n : names) {
        if (n.value == value) {
            out = n.name;
            return;
        }
    }
    out = value;
}

// An exact of 0 means that no length is demanded, so an empty list passes. With exact 3, a list of
// 2 fails here, before the array codec would index a third entry.
std::size_t ReadListSize(const json& v, ReadContext& ctx, std::size_t exact) {
    if (exact > 0 && (!v.is_array() || v.size() != exact))
        ctx.Fail("expected a list of " + std::to_string(exact) + " entries");
    if (!v.is_array()) ctx.Fail("expected a list, got " + std::string(v.type_name()));
    return v.size();
}

// Indexing a const JSON array is unchecked, so i must be below the size ReadListSize returned for
// the same value.
const json& ListEntry(const json& v, std::size_t i) {
    return v[i];
}

// Without this an empty vector would leave its fresh entry null, which ReadListSize refuses as not
// being a list.
void StartList(json& out) {
    out = json::array();
}

// The reference points into the array's own storage and may dangle after the next append, so
// finish writing one entry before adding another.
json& AppendEntry(json& out) {
    out.push_back(nullptr);
    return out.back();
}

void WritePath(const std::string* path, json& out) {
    if (path)
        out = *path;
    else
        out = nullptr;
}

// The caller decides matches with a dynamic_cast, so an asset of a derived class is accepted; this
// only builds the message, with "?" for an asset that has no type description.
void CheckAssetClass(const Asset& a, bool matches, const TypeInfo& expected, ReadContext& ctx) {
    if (!matches)
        ctx.Fail("\"" + a.path() + "\" is a " + (a.type() ? a.type()->name : std::string("?")) +
                 ", not a " + expected.name);
}

// The void pointer carries no type, so out must point at an object of exactly the class that type
// describes; Codec<T> gets both from the same T.
void ReadRecord(void* out, const TypeInfo& type, const json& v, ReadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected an object, got " + std::string(v.type_name()));
    type.ReadFields(out, v, ctx);
}

void WriteRecord(const void* v, const TypeInfo& type, const WriteContext& ctx, json& out) {
    out = type.WriteFields(v, ctx);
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
        // Whole numbers written as floats are accepted: 3.0 gives 3, while 2.5 fails. The
        // magnitude test comes before the cast because converting a double outside the int range
        // is undefined.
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
            // Only the first N keys count, so "z" is refused for a two-component vector. Keys left
            // out keep the zero set above: {"y": 2} read as three components gives (0, 2, 0).
            int k = -1;
            for (int i = 0; i < N; ++i) {
                if (it.key() == keys[i]) k = i;
            }
            if (k < 0) ctx.Fail("unknown component " + Excerpt(it.key()));
            ReadContext::Scope s(ctx, it.key());
            out[k] = ReadNumber(it.value(), ctx);
        }
        return out;
    }
    ctx.Fail("expected a list of " + std::to_string(N) + " numbers, got " +
             std::string(v.type_name()));
}
// The template body is visible only here, so each size used elsewhere needs its instantiation;
// four-component values go to ReadColor instead.
template glm::vec<2, float> ReadVec<2>(const json&, ReadContext&);
template glm::vec<3, float> ReadVec<3>(const json&, ReadContext&);

Vec4 ReadColor(const json& v, ReadContext& ctx) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string s = v.get<std::string>();
        // Checking the digits first guarantees that stoi below gets two hex digits; alone it would
        // throw on "zz" and read "1g" as 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour like \"#ff8800\", got " + Excerpt(s));
        // Maps two hex digits to 0..1: "#ff8800" gives 1, 136/255 (about 0.533) and 0, with alpha
        // 1 as there is no fourth pair.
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
        // The list is in x, y, z, w order, but the constructor takes w first. Normalizing lets a
        // file give a quaternion of another length: [0, 0, 0, 2] becomes the identity.
        return glm::normalize(Quat(q.w, q.x, q.y, q.z));
    }
    // Everything but a four-entry list is read as Euler angles, the form Codec<Quat> writes;
    // ReadVec rejects what does not fit.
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
    // A context without a lookup callback fails just like an unknown id, so only an explicit null
    // yields a null reference.
    SceneObject* o = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!o) ctx.Fail("no object " + Excerpt(id) + " in this file");
    return o;
}

// Follows the object's component order, so if two components match, a reference resolves to the
// first. The JSON names only the object, never which component was meant.
Component* FirstComponentOf(SceneObject& o, bool (*match)(Component*)) {
    for (const auto& c : o.components()) {
        if (match(c.get())) return c.get();
    }
    return nullptr;
}

SceneObject* ObjectOf(Component* c) {
    return &c->object();
}

// Without an objectId callback the object's name stands in for its id.
void WriteObjectRef(const SceneObject* o, const WriteContext& ctx, json& out) {
    if (!o)
        out = nullptr;
    else
        out = ctx.objectId ? ctx.objectId(*o) : o->name();
}

Template* ReadTemplate(const json& v, ReadContext& ctx) {
    // Null is accepted before the loader is checked, so a context without assets can still read an
    // empty field; ReadAsset keeps the same order.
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

} // namespace pa::detail
