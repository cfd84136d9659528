/*
 * Builds scene objects from JSON descriptions in two phases. Create makes the tree recursively,
 * with names, placement and components, but only queues component fields in m_pending, because a
 * field may refer to an object that comes later in the file. ReadFields then fills the queued
 * fields, resolving references through the ids and names that Remember collected, and Verify
 * checks the finished trees from m_roots down. The queue holds pointers into the JSON and to
 * components, so both must stay alive and in place from Create until ReadFields has run.
 */
#include "engine/assets/ObjectReader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ReferencingResolver.h"
#include "engine/core/Component.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace pa {

using nlohmann::json;

namespace {
// Deeper trees are not level design but a broken or hostile file; reading one costs memory and
// time that grow with the square of its depth.
constexpr auto kMaxDepth = static_cast<std::ptrdiff_t>(AssetDatabase::kMaxNesting);

// The keys accepted for plain objects and template instances together; Create separately refuses
// "fields" and "overrides" on a plain object. A key missing from this list fails before the code
// that would read it is reached.
const char* const kObjectKeys[] = {"name",     "id",       "layer",  "active",
                                   "position", "rotation", "scale",  "components",
                                   "children", "template", "fields", "overrides"};

// The steps stay on ctx for as long as the caller keeps scopes, so ctx must be declared before
// scopes and outlive it.
void EnterAll(ReadContext& ctx, const std::vector<std::string>& where,
              std::vector<std::unique_ptr<ReadContext::Scope>>& scopes) {
    for (const std::string& key : where)
        scopes.push_back(std::make_unique<ReadContext::Scope>(ctx, key));
}
} // namespace

ObjectReader::ObjectReader(World& world, AssetDatabase& assets, std::string file)
    : m_world(world), m_assets(assets), m_file(std::move(file)) {}

// Builds a short-lived context just to give the message its file and place. Callers count on this
// not returning: NameIn, for one, converts the value to a string straight after its type check.
void ObjectReader::Fail(const std::vector<std::string>& where, const std::string& problem) const {
    ReadContext ctx;
    ctx.file = m_file;
    std::vector<std::unique_ptr<ReadContext::Scope>> scopes;
    EnterAll(ctx, where, scopes);
    ctx.Fail(problem);
}

// The caller must have checked that key is present. keyInWhere decides whether the NUL message
// adds the key to the place; Remember passes false because its place already ends in "id".
std::string ObjectReader::NameIn(const json& desc, const char* key,
                                 const std::vector<std::string>& where, bool keyInWhere) const {
    const json& v = desc[key];
    if (!v.is_string()) Fail(where, "\"" + std::string(key) + "\" must be a string");
    std::string text = v.get<std::string>();
    if (text.find('\0') != std::string::npos) {
        std::vector<std::string> at = where;
        if (keyInWhere) at.push_back(key);
        const std::string what = std::string(key) == "id"     ? "an id"
                                 : std::string(key) == "path" ? "a path"
                                                              : "a name";
        Fail(at, what + " cannot hold a NUL character: " + Excerpt(text));
    }
    return text;
}

SceneObject& ObjectReader::Create(const json& desc, SceneObject* parent, Scene& scene,
                                  const std::string& where) {
    std::vector<std::string> path;
    // Starts at 1 to skip the leading slash: "/a/0/children/2" gives the steps a, 0, children and
    // 2. An empty where gives no steps, as 1 is already past its end.
    for (std::size_t start = 1; start <= where.size();) {
        const std::size_t end = where.find('/', start);
        path.push_back(
            where.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!desc.is_object())
        Fail(path, "expected an object description, got " + std::string(desc.type_name()));
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys)
            known |= it.key() == k;
        if (!known) Fail(path, "unknown key " + Excerpt(it.key()) + " in an object description");
    }

    SceneObject* created = nullptr;
    if (desc.contains("template")) {
        created = &CreateTemplateInstance(desc, parent, scene, path);
    } else {
        if (desc.contains("fields") || desc.contains("overrides"))
            Fail(path,
                 "\"fields\" and \"overrides\" belong to template instances; use \"components\"");
        if (!desc.contains("name")) Fail(path, "an object needs a \"name\"");
        std::string name = NameIn(desc, "name", path);
        created = &m_world.CreateUnborn(std::move(name), parent, &scene);
        // CreateTemplateInstance records its own roots, so this covers plain objects only and no
        // root is entered twice.
        if (!parent) m_roots.push_back(created);
    }
    SceneObject& o = *created;
    // Must come after naming, since Remember files the object under the name it has at this
    // moment, including one set by a template override.
    Remember(o, desc, path);
    // For a template instance this runs after its overrides, so a "position" here replaces one
    // given by an override whose path is "".
    ApplyPlacement(o, desc, path);
    // Template instances may list components too; these are added to the cloned ones. The
    // instance's "fields" were matched before this, so they cannot reach a component added here.
    if (desc.contains("components")) AddComponents(o, desc["components"], path);
    if (desc.contains("children")) {
        const json& kids = desc["children"];
        if (!kids.is_array()) Fail(path, "\"children\" must be a list");
        // Depth is the number of "children" steps in the place, so lists inside overrides count as
        // well. An object kMaxDepth steps down may exist but may not have a "children" key, not
        // even with an empty list.
        if (std::count(path.begin(), path.end(), "children") >= kMaxDepth)
            Fail(path, "\"children\" nest deeper than " + std::to_string(kMaxDepth) + " levels");
        std::string base;
        for (const auto& p : path)
            base += "/" + p;
        for (std::size_t i = 0; i < kids.size(); ++i)
            Create(kids[i], &o, scene, base + "/children/" + std::to_string(i));
    }
    return o;
}

// Clones the template's root, then applies the name, "fields" and "overrides" in that order. An
// override with path "" acts on the same root, so its name replaces the description's, and its
// fields are queued after the description's and read later.
SceneObject& ObjectReader::CreateTemplateInstance(const json& desc, SceneObject* parent,
                                                  Scene& scene, std::vector<std::string>& where) {
    if (!desc["template"].is_string()) Fail(where, "\"template\" must be a path");
    Template* tmpl = nullptr;
    try {
        const auto level = std::count(where.begin(), where.end(), "children");
        tmpl = &m_assets.LoadTemplateInstance(desc["template"].get<std::string>(),
                                              static_cast<std::size_t>(level));
    } catch (const LoadError& e) {
        Fail(where, std::string("cannot load its template: ") + e.what());
    }
    SceneObject& o = m_world.CloneUnborn(*tmpl->root(), parent, &scene);
    o.SetTemplatePath(tmpl->path());
    if (!parent) m_roots.push_back(&o); // from here on a failure cleans it up
    if (desc.contains("name")) {
        o.SetName(NameIn(desc, "name", where));
    }
    if (desc.contains("fields")) {
        std::vector<std::string> w = where;
        w.push_back("fields");
        QueueComponentFields(o, desc["fields"], w);
    }
    if (desc.contains("overrides")) ApplyOverrides(o, desc["overrides"], scene, where);
    return o;
}

// Follows one child name per step: "Arm/Hand" goes from root to Arm to Hand. An empty path gives
// root itself, and a step without a matching child gives null.
SceneObject* ObjectReader::FindTemplateObject(SceneObject& root, const std::string& path) {
    SceneObject* target = &root;
    for (std::size_t start = 0; target && start < path.size();) {
        const std::size_t end = path.find('/', start);
        target = target->FindChild(
            path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? path.size() : end + 1;
    }
    return target;
}

// With children A, B, C, D and the order C, A the result is C, A, B, D. Unknown and repeated names
// are skipped here, but ApplyOverrides has already refused both by the time it calls this.
std::vector<SceneObject*> ObjectReader::OrderedChildren(const SceneObject& o,
                                                        const std::vector<std::string>& order) {
    std::vector<SceneObject*> out;
    for (const std::string& name : order) {
        SceneObject* c = o.FindChild(name);
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    for (SceneObject* c : o.children()) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

// Works in passes: find and check the targets, check removals, work out the new child orders,
// apply the changes, destroy the removed children. The instance is not touched until the checks on
// paths, removals and orders have passed. Targets are raw pointers, so nothing may be destroyed
// before the last pass.
void ObjectReader::ApplyOverrides(SceneObject& instance, const json& list, Scene& scene,
                                  const std::vector<std::string>& where) {
    if (!list.is_array()) Fail(where, "\"overrides\" must be a list");
    struct Entry {
        const json* desc;
        std::string path;
        SceneObject* target;
        std::vector<std::string> where;
    };
    // Paths name the template's own objects by the template's own names: every entry finds its
    // object before any entry renames, moves or removes one, so their order does not matter.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<std::string> w = where;
        w.push_back("overrides");
        w.push_back(std::to_string(i));
        const json& ov = list[i];
        if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string())
            Fail(w, "an override needs a \"path\" to a child of the template");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            bool known = false;
            for (const char* k : {"path", "fields", "active", "position", "rotation", "scale",
                                  "name", "children", "removed", "order"})
                known |= it.key() == k;
            if (!known) Fail(w, "unknown key " + Excerpt(it.key()) + " in an override");
        }
        std::string path = NameIn(ov, "path", w);
        SceneObject* target = FindTemplateObject(instance, path);
        if (!target) Fail(w, "the template has no child " + Excerpt(path));
        // One entry per path also means that a child cannot be both removed by one entry and
        // changed by another.
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (entries[j].path == path)
                Fail(w, "overrides/" + std::to_string(j) + " is about " + Excerpt(path) +
                            " already: one entry a child");
        }
        entries.push_back({&ov, std::move(path), target, std::move(w)});
    }
    // Looks only at whether the key is present. That is enough because the next loop refuses any
    // value but true, so "removed": false is an error and not a way to keep the child.
    auto isRemoved = [](const Entry& e) { return e.desc->contains("removed"); };
    for (const Entry& e : entries) {
        if (!isRemoved(e)) continue;
        std::vector<std::string> w = e.where;
        w.push_back("removed");
        const json& flag = (*e.desc)["removed"];
        if (!flag.is_boolean() || !flag.get<bool>()) Fail(w, "\"removed\" is true or left out");
        if (e.path.empty())
            Fail(w, "an override cannot remove the instance itself; remove the instance");
        // The two keys are "path" and "removed".
        if (e.desc->size() != 2) Fail(e.where, "a removed child takes no other override");
    }
    for (const Entry& e : entries) {
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& r = entries[j];
            // The added slash makes this match whole steps: removing "Arm" rules out an entry for
            // "Arm/Hand" but not one for "Armour". An entry that itself removes "Arm/Hand" is
            // refused too, so no object is destroyed through its parent and then again.
            if (&r != &e && isRemoved(r) && e.path.rfind(r.path + "/", 0) == 0)
                Fail(e.where, Excerpt(e.path) + " lies inside " + Excerpt(r.path) +
                                  ", which overrides/" + std::to_string(j) + " removes");
        }
    }
    // "order" lists the template's children of its object in their new order (the others
    // follow in their own); they are put in place before any of the scene's own children come.
    std::vector<std::vector<SceneObject*>> orders(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.desc->contains("order")) continue;
        std::vector<std::string> w = e.where;
        w.push_back("order");
        const json& order = (*e.desc)["order"];
        if (!order.is_array())
            Fail(w, "\"order\" must be a list of names of the object's children");
        std::vector<SceneObject*> seen;
        std::vector<std::string> names;
        for (std::size_t j = 0; j < order.size(); ++j) {
            std::vector<std::string> nw = w;
            nw.push_back(std::to_string(j));
            if (!order[j].is_string())
                Fail(nw, "expected a child's name, got " + std::string(order[j].type_name()));
            const std::string name = order[j].get<std::string>();
            if (name.find('\0') != std::string::npos)
                Fail(nw, "a name cannot hold a NUL character: " + Excerpt(name));
            SceneObject* child = e.target->FindChild(name);
            if (!child)
                Fail(nw, "the template's " +
                             (e.path.empty() ? std::string("object") : Excerpt(e.path)) +
                             " has no child " + Excerpt(name));
            if (std::find(seen.begin(), seen.end(), child) != seen.end())
                Fail(nw, Excerpt(name) + " is listed twice");
            // Built in the form that entries use, so it can be compared with their paths: "Hand"
            // under "" is "Hand", and under "Arm" it is "Arm/Hand".
            const std::string childPath = e.path.empty() ? name : e.path + "/" + name;
            for (std::size_t k = 0; k < entries.size(); ++k) {
                if (isRemoved(entries[k]) && entries[k].path == childPath)
                    Fail(nw, Excerpt(name) + " is removed by overrides/" + std::to_string(k));
            }
            seen.push_back(child);
            names.push_back(name);
        }
        // Computed for the whole list before any renaming, so names in "order" are the template's
        // own. Entries without "order" keep an empty list, which makes the move loop below do
        // nothing for them.
        orders[i] = OrderedChildren(*e.target, names);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const json& ov = *e.desc;
        // Going up from 0 means that each move leaves the children already placed at lower indices
        // where they are. Children due for removal still take a place, as they are destroyed
        // later.
        for (std::size_t k = 0; k < orders[i].size(); ++k)
            orders[i][k]->SetSiblingIndex(static_cast<int>(k));
        if (isRemoved(e)) continue;
        // ApplyPlacement would also read "layer", but the key check above does not accept it in an
        // override.
        ApplyPlacement(*e.target, ov, e.where);
        // References are looked up in ReadFields, after this, so a path such as "id/Child" must
        // use the new name, whereas paths within "overrides" use the template's.
        if (ov.contains("name")) e.target->SetName(NameIn(ov, "name", e.where));
        if (ov.contains("fields")) {
            std::vector<std::string> fw = e.where;
            fw.push_back("fields");
            QueueComponentFields(*e.target, ov["fields"], fw);
        }
        // A level adds its own objects inside a template's child (buttons under a camera).
        if (ov.contains("children")) AddOverrideChildren(*e.target, ov["children"], scene, e.where);
    }
    // Last, as nothing else of the file may reach into them (the checks above saw to that).
    for (const Entry& e : entries) {
        // m_pending holds raw component pointers, so it must have none into this object. A removed
        // entry cannot carry "fields", and entries for objects inside it were refused.
        if (isRemoved(e)) m_world.DestroyImmediate(*e.target);
    }
}

// The new objects go through Create, so they may have ids, templates and children of their own.
// They have a parent, so they do not join m_roots.
void ObjectReader::AddOverrideChildren(SceneObject& target, const json& kids, Scene& scene,
                                       const std::vector<std::string>& where) {
    if (!kids.is_array()) Fail(where, "\"children\" must be a list");
    std::string base;
    for (const auto& p : where)
        base += "/" + p;
    for (std::size_t i = 0; i < kids.size(); ++i)
        Create(kids[i], &target, scene, base + "/children/" + std::to_string(i));
}

// Only keys that are present change the object, which is how a template instance or an overridden
// child keeps the template's values for the rest.
void ObjectReader::ApplyPlacement(SceneObject& o, const json& desc,
                                  const std::vector<std::string>& where) {
    ReadContext ctx;
    ctx.file = m_file;
    std::vector<std::unique_ptr<ReadContext::Scope>> scopes;
    EnterAll(ctx, where, scopes);
    // Returns whether the key was there; v is shared by position and scale, so it may be used only
    // after a true result.
    auto vec = [&](const char* key, Vec3& out) {
        if (!desc.contains(key)) return false;
        ReadContext::Scope s(ctx, key);
        Codec<Vec3>::Read(out, desc[key], ctx);
        return true;
    };
    Vec3 v;
    if (vec("position", v)) o.transform().SetLocalPosition(v);
    if (desc.contains("rotation")) {
        ReadContext::Scope s(ctx, "rotation");
        Quat q;
        Codec<Quat>::Read(q, desc["rotation"], ctx);
        o.transform().SetLocalRotation(q);
    }
    if (vec("scale", v)) o.transform().SetLocalScale(v);
    if (desc.contains("layer")) {
        ReadContext::Scope s(ctx, "layer");
        int layer = 0;
        Codec<int>::Read(layer, desc["layer"], ctx);
        if (layer < 0 || layer > 31) ctx.Fail("a layer is 0 to 31");
        o.SetLayer(layer);
    }
    if (desc.contains("active")) {
        ReadContext::Scope s(ctx, "active");
        bool active = true;
        Codec<bool>::Read(active, desc["active"], ctx);
        o.SetActive(active);
    }
}

// Components are created at once, but their fields wait in m_pending, so that a reference can name
// an object further down the file.
void ObjectReader::AddComponents(SceneObject& o, const json& list,
                                 std::vector<std::string>& where) {
    std::vector<std::string> w = where;
    w.push_back("components");
    if (!list.is_array()) Fail(w, "\"components\" must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<std::string> cw = w;
        cw.push_back(std::to_string(i));
        const json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(cw, "a component needs a \"type\"");
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                Fail(cw, "unknown key \"" + it.key() +
                             "\" in a component (fields go under \"fields\")");
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        // The registry can hold types that are not components, and a component type may lack a
        // factory; neither can be added to an object.
        if (!type || type->kind != TypeInfo::Kind::Component || !type->createComponent)
            Fail(cw, "unknown component type " + Excerpt(typeName));
        Component& comp = o.AddComponent(*type);
        // Without the key the component keeps the enabled state it was created with.
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(cw, "\"enabled\" must be true or false");
            comp.SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
            cw.push_back("fields");
            // The pointer is converted from Component*, here and in QueueComponentFields, and
            // ReadFields casts it back to exactly that type. Storing a derived pointer instead
            // could give a different address.
            m_pending.push_back({static_cast<void*>(&comp), type, &c["fields"], cw});
        }
    }
}

// Matches components by type name and stops at the first, so when an object has two of one type
// the later one cannot be reached this way. A type the object lacks is an error, not a request to
// add it.
void ObjectReader::QueueComponentFields(SceneObject& o, const json& byType,
                                        std::vector<std::string> where) {
    if (!byType.is_object()) Fail(where, "expected an object of component types and their fields");
    for (auto it = byType.begin(); it != byType.end(); ++it) {
        Component* found = nullptr;
        for (const auto& c : o.components()) {
            if (c->type() && c->type()->name == it.key()) {
                found = c.get();
                break;
            }
        }
        std::vector<std::string> w = where;
        w.push_back(it.key());
        if (!found) Fail(w, "object '" + o.name() + "' has no " + it.key() + " component");
        m_pending.push_back({static_cast<void*>(found), found->type(), &it.value(), w});
    }
}

// An id must be unique within the file, while names may repeat, so each name keeps a list of its
// objects. Only Create calls this, so the inner children of a template are not registered and need
// a path through the instance.
void ObjectReader::Remember(SceneObject& o, const json& desc,
                            const std::vector<std::string>& where) {
    if (desc.contains("id")) {
        std::vector<std::string> w = where;
        w.push_back("id");
        const std::string id = NameIn(desc, "id", w, false);
        if (!m_ids.emplace(id, &o).second) Fail(w, "the id " + Excerpt(id) + " is used twice");
    }
    m_names[o.name()].push_back(&o);
}

// Tries the whole text as an id, then as a path, then as a name held by exactly one object. For
// "door/Handle/Knob" the head "door" is looked up by id or unique name, then Handle and Knob are
// followed as children. An id that contains a slash wins over the path reading.
SceneObject* ObjectReader::FindById(const std::string& id) const {
    if (auto it = m_ids.find(id); it != m_ids.end()) return it->second;
    // "id/Child/Grandchild" reaches into an object's children (such as a template instance's).
    if (const std::size_t slash = id.find('/'); slash != std::string::npos) {
        // The head has no slash left, so this recursion goes one level deep at most.
        SceneObject* o = FindById(id.substr(0, slash));
        std::size_t start = slash + 1;
        // The <= makes a trailing slash count as a step: "door/" looks for a child with an empty
        // name instead of giving door itself.
        while (o && start <= id.size()) {
            const std::size_t end = id.find('/', start);
            o = o->FindChild(
                id.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return o;
    }
    // A shared name gives null here; the lookup in ReadFields turns that into a message.
    if (auto it = m_names.find(id); it != m_names.end() && it->second.size() == 1)
        return it->second.front();
    return nullptr;
}

// Reads the queue in the order it was filled, and calls the hooks only after the last read. Must
// run after the file's objects have been created, or references to later ones would not be found.
// A component queued twice, by "fields" and by an override with path "", gets its hook twice.
void ObjectReader::ReadFields() {
    ReadContext ctx;
    ctx.file = m_file;
    ReferencingResolver resolver(m_assets, ctx);
    ctx.assets = &resolver;
    ctx.findObject = [this, &ctx](const std::string& id) {
        SceneObject* o = FindById(id);
        // A name that several objects share names none of them: say so rather than "no object".
        const std::string head = id.substr(0, id.find('/'));
        // Checks the head, so with two objects called Coin a reference to "Coin/Glow" is also
        // reported as ambiguous. If the head is an id, the name plays no part and a failed lookup
        // simply returns null.
        if (auto it = m_names.find(head);
            !o && !m_ids.contains(head) && it != m_names.end() && it->second.size() > 1) {
            ctx.Fail("\"" + head + "\" names " + std::to_string(it->second.size()) +
                     " objects in this file: refer to one by its \"id\"");
        }
        return o;
    };
    for (const PendingFields& p : m_pending) {
        std::vector<std::unique_ptr<ReadContext::Scope>> scopes;
        // The scopes end with each pass of the loop, so the place of one entry does not run on
        // into the next.
        EnterAll(ctx, p.where, scopes);
        static_cast<const TypeInfo*>(p.typeInfo)->ReadFields(p.target, *p.fields, ctx);
    }
    // Every field of the file is in place, so a hook may look at the objects its fields name.
    for (const PendingFields& p : m_pending)
        static_cast<Component*>(p.target)->OnFieldsChanged();
    m_pending.clear();
}

// Collects the problems of the whole tree, one per line, and throws them together, so a file can
// be mended in one go. Template children are visited as well, since the walk follows the live
// objects and not the JSON.
void ObjectReader::Verify() const {
    std::string problems;
    // A std::function because the lambda calls itself through the captured reference, which a
    // plain auto variable would not allow.
    std::function<void(const SceneObject&, const std::string&)> visit =
        [&](const SceneObject& o, const std::string& path) {
            for (const auto& c : o.components()) {
                const TypeInfo* type = c->type();
                if (!type) continue;
                for (const FieldProblem& p : type->Verify(static_cast<const void*>(c.get()))) {
                    if (!problems.empty()) problems += "\n";
                    // Gives lines such as: file: object "Level/Door", Type.field: problem. The dot
                    // and field are dropped when the problem concerns the component as a whole.
                    problems += m_file + ": object \"" + path + "\", " + type->name +
                                (p.field.empty() ? "" : "." + p.field) + ": " + p.problem;
                }
            }
            for (const SceneObject* ch : o.children())
                visit(*ch, path + "/" + ch->name());
        };
    // Objects that were created under a parent passed in by the caller are not in m_roots, so they
    // are checked only if that parent lies below one of these roots.
    for (const SceneObject* r : m_roots)
        visit(*r, r->name());
    if (!problems.empty()) throw LoadError(problems);
}

} // namespace pa
