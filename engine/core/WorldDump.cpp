/*
 * Turns the loaded scenes of a world into one JSON tree of scenes, objects, components and field
 * values. DumpWorld sets up the write context and walks each scene's roots, and DumpObject
 * recurses from there through the children. ObjectPath supplies the path by which the dump can
 * refer to an object.
 */
#include "engine/core/WorldDump.h"

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace pa {

using nlohmann::json;

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.name();
    // Climbing to the root puts each parent's name in front: Hand under Arm under Body in scene
    // Level gives "Level:Body/Arm/Hand".
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return object.scene().name() + ":" + path;
}

namespace {
json DumpObject(const SceneObject& o, const WriteContext& ctx) {
    const Transform& t = o.transform();
    json j = {
        {"name", o.name()},
        {"layer", o.layer()},
        {"active", o.activeSelf()},
        {"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
        {"rotation", {t.localEulerAngles().x, t.localEulerAngles().y, t.localEulerAngles().z}},
        {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    json comps = json::array();
    for (const auto& c : o.components()) {
        json cj = {{"type", c->type() ? c->type()->name : std::string("?")},
                   {"enabled", c->enabled()}};
        // A component without a type is still listed, as "?" with its enabled flag but no "fields"
        // key.
        if (c->type())
            cj["fields"] = c->type()->WriteFields(static_cast<const void*>(c.get()), ctx);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json kids = json::array();
    for (const SceneObject* ch : o.children())
        kids.push_back(DumpObject(*ch, ctx));
    j["children"] = std::move(kids);
    return j;
}
} // namespace

json DumpWorld(World& world) {
    WriteContext ctx;
    // The same context goes down to every WriteFields call, so a field that refers to an object
    // can be written as a path.
    ctx.objectId = [](const SceneObject& o) { return ObjectPath(o); };
    json scenes = json::array();
    for (Scene* s : world.LoadedScenes()) {
        json objs = json::array();
        for (const SceneObject* r : s->roots())
            objs.push_back(DumpObject(*r, ctx));
        scenes.push_back(
            {{"name", s->name()}, {"buildIndex", s->buildIndex()}, {"objects", std::move(objs)}});
    }
    return {{"frame", world.time().frameCount},
            {"time", world.time().time},
            {"scenes", std::move(scenes)}};
}

} // namespace pa
