/*
 * Carries the differences between a base scene and the live one into the scene's JSON document,
 * leaving unchanged values as they stand. The constructor pairs the objects of the two scenes by
 * node key and gathers the ids and name counts that references need. Run then walks the live
 * roots: Patch compares an object with its counterpart and goes down through Children, while
 * NewNode writes an object with no matching entry in the list. Changes to objects inside a
 * template instance go into the instance's "overrides" entries, found by path. A change the
 * document cannot hold ends in a CommandError.
 */
#include "app/editor/DocumentPatch.h"

#include "app/editor/FieldEditor.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldDump.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace pa::app {

using Json = nlohmann::ordered_json;

namespace {

Json Floats(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(FileNumber(v[i]));
    return a;
}
// Hands Floats the address of x, so it counts on x, y and z lying one after another in Vec3.
Json VecJson(const Vec3& v) {
    return Floats(&v.x, 3);
}

// For comparing only: the live and base scenes hold different objects, so a reference can be equal
// in both only when written as a path. The document itself gets FileReference instead.
WriteContext PathContext() {
    WriteContext ctx;
    ctx.objectId = [](const SceneObject& o) { return ObjectPath(o); };
    return ctx;
}

// The field's value as a comparable JSON (references by scene path).
nlohmann::json Value(const FieldInfo& f, const Component& c, const WriteContext& ctx) {
    nlohmann::json out;
    f.access->Write(static_cast<const void*>(&c), out, ctx);
    return out;
}

// Order counts as well as type, because Components afterwards reads both lists with the same
// index.
bool SameComponentTypes(const SceneObject& a, const SceneObject& b) {
    if (a.components().size() != b.components().size()) return false;
    for (std::size_t k = 0; k < a.components().size(); ++k) {
        if (a.components()[k]->type() != b.components()[k]->type()) return false;
    }
    return true;
}

// Cuts the last step off a JSON pointer: "/objects/3/children/0" gives "/objects/3/children", the
// list that holds the node.
std::string Parent(const std::string& pointer) {
    return pointer.substr(0, pointer.rfind('/'));
}

} // namespace

// Builds the lookups once, before anything is patched, since the live nodes' pointers are resolved
// in the document here.
DocumentPatch::DocumentPatch(Json& doc, const Scene& live, const SceneNodeMap& liveNodes,
                             const Scene& base, const SceneNodeMap& baseNodes,
                             AssetDatabase& liveAssets)
    : m_doc(doc), m_live(live), m_liveNodes(liveNodes), m_baseNodes(baseNodes),
      m_assets(liveAssets) {
    (void)base;
    // Object addresses differ between the two scenes; the node key is what a live object and its
    // base counterpart share.
    for (const auto& [o, n] : m_baseNodes)
        m_baseByKey[n.Key()] = o;
    for (const auto& [o, n] : m_liveNodes) {
        // Objects inside a template have no node of their own to carry an id. The handle must also
        // still lead to the object used as the map key, or the entry is passed over.
        if (!n.inner.empty() || n.object.get() != o) continue;
        const Json& node = m_doc.at(Json::json_pointer(n.pointer));
        if (node.contains("id") && node["id"].is_string()) m_ids[o] = node["id"].get<std::string>();
    }
    // Files find objects by name among the objects they describe, not those inside templates.
    std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
        const SceneNode* n = FindNode(m_liveNodes, o);
        // An object without a node was not read from the file but will be written to it, so its
        // name counts too.
        if (!n || n->inner.empty()) ++m_nameCount[o.name()];
        for (const SceneObject* c : o.children())
            count(*c);
    };
    for (const SceneObject* r : m_live.roots())
        count(*r);
}

// Null means the object has no node, or that the base scene has no node with the same key; Run and
// OwnChildren then write it as new.
const SceneObject* DocumentPatch::BaseOf(const SceneObject& live) const {
    const SceneNode* n = FindNode(m_liveNodes, live);
    if (!n) return nullptr;
    auto b = m_baseByKey.find(n->Key());
    return b == m_baseByKey.end() ? nullptr : b->second;
}

// Climbs from the object to the nearest one with an id or a unique name and appends the names
// passed on the way. If Gun and Arm have neither but their ancestor Player has the id "p1", the
// result is "p1/Arm/Gun".
std::string DocumentPatch::FileReference(const SceneObject& o) const {
    std::string below;
    for (const SceneObject* a = &o; a; a = a->parent()) {
        std::string anchor;
        if (auto id = m_ids.find(a); id != m_ids.end()) {
            anchor = id->second;
        } else {
            const SceneNode* inner = FindNode(m_liveNodes, *a);
            const bool described = !inner || inner->inner.empty();
            // The test for a described object must stay the same as in the constructor's count:
            // at() throws for a name that was not counted there.
            if (described && m_nameCount.at(a->name()) == 1) anchor = a->name();
        }
        if (!anchor.empty()) return anchor + below;
        // A path step finds a child by name. If the parent's lookup gives another child of the
        // same name, the path would point at the wrong object, so the climb ends in the error.
        if (!a->parent() || a->parent()->FindChild(a->name()) != a) break;
        below = "/" + a->name() + below;
    }
    throw CommandError("cannot write a reference to '" + o.name() +
                       "': neither it nor an ancestor has an id or a unique name");
}

// Works in two passes: the first patches the kept roots where they stand, the second rebuilds the
// list only if roots were added, removed or reordered. An empty string in kept marks a root to be
// written as new.
void DocumentPatch::Run() {
    Json& objects = m_doc["objects"];
    std::vector<std::string> kept;
    // The sizes reveal a root removed from the end: with three in the file and the first two left,
    // both remaining pointers still match their index.
    bool same = objects.size() == m_live.roots().size();
    for (std::size_t i = 0; i < m_live.roots().size(); ++i) {
        const SceneObject& root = *m_live.roots()[i];
        const SceneObject* base = BaseOf(root);
        const SceneNode* n = FindNode(m_liveNodes, root);
        // Only an object that was already a root in the file can be patched in place. A former
        // child has a pointer such as "/objects/0/children/1", whose parent is another list.
        if (base && n->inner.empty() && Parent(n->pointer) == "/objects") {
            Patch(m_doc.at(Json::json_pointer(n->pointer)), *n, root, *base);
            kept.push_back(n->pointer);
            // If the first of three roots is removed, the live root 0 still points to
            // "/objects/1", and the list is rebuilt.
            same = same && n->pointer == "/objects/" + std::to_string(i);
        } else {
            kept.emplace_back();
            same = false;
        }
    }
    if (same) return;
    // Filled beside the old list, because the kept pointers count positions in the old order; the
    // old list is replaced only when all of them have been read.
    Json rebuilt = Json::array();
    for (std::size_t i = 0; i < m_live.roots().size(); ++i)
        rebuilt.push_back(kept[i].empty() ? NewNode(*m_live.roots()[i])
                                          : m_doc.at(Json::json_pointer(kept[i])));
    objects = std::move(rebuilt);
}

// For an object inside a template instance, node is the instance's node and n.inner tells which
// object below it is meant.
void DocumentPatch::Patch(Json& node, const SceneNode& n, const SceneObject& live,
                          const SceneObject& base) {
    Placement(node, n, live, base);
    Components(node, n, live, base);
    Children(node, n, live, base);
}

// Gives the place for the object's own values: the node itself, or the override entry for its
// inner path, added if missing. Call it only when there is something to write, and do not hold the
// reference across another change to the overrides, which can move the entries.
Json& DocumentPatch::Own(Json& node, const SceneNode& n) {
    if (n.inner.empty()) return node;
    Json& list = node["overrides"];
    if (!list.is_array()) list = Json::array();
    for (Json& entry : list) {
        if (entry.value("path", "") == n.inner) return entry;
    }
    // A new entry holds just its path, so an entry of size 1 carries no change; the functions that
    // drop overrides rely on this.
    list.push_back(Json{{"path", n.inner}});
    return list.back();
}

void DocumentPatch::Placement(Json& node, const SceneNode& n, const SceneObject& live,
                              const SceneObject& base) {
    const Transform& l = live.transform();
    const Transform& b = base.transform();
    if (live.name() != base.name()) {
        // Named as in its template again: the override's name goes.
        const SceneObject* proto = n.inner.empty() ? nullptr : Prototype(node, n);
        if (proto && proto->name() == live.name())
            DropKey(node, n, "name");
        else
            Own(node, n)["name"] = live.name();
    }
    if (l.localPosition() != b.localPosition())
        Own(node, n)["position"] = VecJson(l.localPosition());
    // Rotations are compared as quaternions but written as Euler angles.
    if (l.localRotation() != b.localRotation())
        Own(node, n)["rotation"] = VecJson(l.localEulerAngles());
    if (l.localScale() != b.localScale()) Own(node, n)["scale"] = VecJson(l.localScale());
    if (live.activeSelf() != base.activeSelf()) Own(node, n)["active"] = live.activeSelf();
    if (live.layer() != base.layer()) {
        // An override takes no layer here, so only an object with its own node can change it.
        if (!n.inner.empty())
            throw CommandError("the layer of '" + live.name() +
                               "' comes from its template and cannot be changed in the scene");
        node["layer"] = live.layer();
    }
}

// Finds, and creates if missing, the JSON that holds the fields of component k. The node's
// "components" list leaves out those from the template: with two of them, component 3 of the
// instance is entry 1 of the list.
Json& DocumentPatch::FieldsOf(Json& node, const SceneNode& n, const SceneObject& live,
                              std::size_t k) {
    const bool fromTemplate = !n.inner.empty() || (n.instance && k < n.templateComponents);
    if (!fromTemplate) {
        const std::size_t own = n.instance ? k - n.templateComponents : k;
        return node["components"][own]["fields"];
    }
    const TypeInfo* type = live.components()[k]->type();
    // An override names a component by class alone, so a second one of the same class cannot be
    // addressed.
    for (std::size_t i = 0; i < k; ++i) {
        if (live.components()[i]->type() == type)
            throw CommandError("'" + live.name() + "' has two " + type->name +
                               " components from its template; only the first can be changed");
    }
    return Own(node, n)["fields"][type->name];
}

void DocumentPatch::Components(Json& node, const SceneNode& n, const SceneObject& live,
                               const SceneObject& base) {
    if (!SameComponentTypes(live, base))
        throw CommandError("components were added to or removed from '" + live.name() +
                           "'; the editor saves field changes only");
    // Two ways to write references: by path to compare, by FileReference to store. The second can
    // throw, so it is used only for fields that did change.
    const WriteContext path = PathContext();
    WriteContext file;
    file.objectId = [this](const SceneObject& o) { return FileReference(o); };
    const SceneObject* proto = Prototype(node, n);
    for (std::size_t k = 0; k < live.components().size(); ++k) {
        const Component& lc = *live.components()[k];
        const Component& bc = *base.components()[k];
        const bool fromTemplate = !n.inner.empty() || (n.instance && k < n.templateComponents);
        if (lc.enabled() != bc.enabled()) {
            if (!n.inner.empty() || (n.instance && k < n.templateComponents))
                throw CommandError("a component of '" + live.name() +
                                   "' that comes from its template cannot be switched in the "
                                   "scene");
            node["components"][n.instance ? k - n.templateComponents : k]["enabled"] = lc.enabled();
        }
        const TypeInfo* type = lc.type();
        if (!type) continue;
        for (const FieldInfo& f : type->fields) {
            if (Value(f, lc, path) == Value(f, bc, path)) continue;
            // A value set back to the template's needs no override. With 5 in the template, 8 in
            // the base and 5 in the live scene, the field differs from the base but the override
            // is removed instead of rewritten.
            if (fromTemplate && proto && k < proto->components().size() &&
                Value(f, *proto->components()[k], path) == Value(f, lc, path)) {
                DropOverride(node, n, type->name, f.name);
                continue;
            }
            // Value returns the library's default json type, while the document uses the ordered
            // one; the text form carries the value across. This comes before the slot lookup,
            // which creates the entry, so a reference that throws leaves no empty field behind.
            Json value = Json::parse(Value(f, lc, file).dump());
            ToFileNumbers(value);
            Json& slot = FieldsOf(node, n, live, k)[f.name];
            slot = InNotationOf(slot, std::move(value));
        }
    }
}

// Returns the template's object behind this one, or null if it comes from no template or the path
// leads nowhere. An empty inner path gives the template's root.
const SceneObject* DocumentPatch::Prototype(const Json& node, const SceneNode& n) const {
    if (!n.instance && n.inner.empty()) return nullptr;
    if (!node.contains("template") || !node["template"].is_string()) return nullptr;
    const SceneObject* o = m_assets.LoadTemplate(node["template"].get<std::string>()).root();
    // For "Body/Arm" the first round looks up "Body" and moves to 5, the second finds no slash,
    // takes the rest, "Arm", and ends the loop.
    for (std::size_t at = 0; o && at < n.inner.size();) {
        const std::size_t slash = n.inner.find('/', at);
        o = o->FindChild(n.inner.substr(at, slash == std::string::npos ? slash : slash - at));
        at = slash == std::string::npos ? n.inner.size() : slash + 1;
    }
    return o;
}

// Lists the fields the scene file itself sets for the class, in file order; empty when the object
// has no entry or the entry does not name the class.
std::vector<std::string> DocumentPatch::Overridden(const Json& node, const SceneNode& n,
                                                   const std::string& className) {
    const Json* holder = n.inner.empty() ? &node : nullptr;
    if (!holder && node.contains("overrides") && node["overrides"].is_array()) {
        for (const Json& entry : node["overrides"]) {
            if (entry.value("path", "") == n.inner) {
                holder = &entry;
                break;
            }
        }
    }
    std::vector<std::string> out;
    if (!holder || !holder->contains("fields") || !(*holder)["fields"].contains(className))
        return out;
    for (const auto& [field, value] : (*holder)["fields"][className].items())
        out.push_back(field);
    return out;
}

void DocumentPatch::DropKey(Json& node, const SceneNode& n, const char* key) {
    const int entry = OverrideEntry(node, n.inner);
    if (entry < 0) return;
    Json& holder = node["overrides"][static_cast<std::size_t>(entry)];
    holder.erase(key);
    // Only the path is left, so the entry goes, and with the last entry the list.
    if (holder.size() == 1) {
        node["overrides"].erase(static_cast<std::size_t>(entry));
        if (node["overrides"].empty()) node.erase("overrides");
    }
}

// Removes the field and then each container it leaves empty, from the inside out. Dropping speed
// from {"path": "Body", "fields": {"Mover": {"speed": 8}}} takes the whole entry away. For an
// instance's root the holder is the node itself, which stays.
void DocumentPatch::DropOverride(Json& node, const SceneNode& n, const std::string& className,
                                 const std::string& field) {
    Json* holder = &node;
    std::size_t entry = 0;
    if (!n.inner.empty()) {
        holder = nullptr;
        if (!node.contains("overrides") || !node["overrides"].is_array()) return;
        for (; entry < node["overrides"].size(); ++entry) {
            if (node["overrides"][entry].value("path", "") == n.inner) {
                holder = &node["overrides"][entry];
                break;
            }
        }
        if (!holder) return;
    }
    if (!holder->contains("fields") || !(*holder)["fields"].contains(className)) return;
    Json& fields = (*holder)["fields"];
    fields[className].erase(field);
    if (fields[className].empty()) fields.erase(className);
    if (fields.empty()) holder->erase("fields");
    if (!n.inner.empty() && holder->size() == 1) {
        node["overrides"].erase(entry);
        if (node["overrides"].empty()) node.erase("overrides");
    }
}

// Children from the template come first and are matched by position; those the scene adds follow
// and go to OwnChildren.
void DocumentPatch::Children(Json& node, const SceneNode& n, const SceneObject& live,
                             const SceneObject& base) {
    const bool inner = !n.inner.empty();
    // Inside an instance, base holds the template's children and then the override's own ones.
    auto ownList = [&]() -> const Json* {
        // Looked up afresh at each call, because patching a child can add or remove override
        // entries and shift their indices.
        const int entry = inner ? OverrideWithChildren(node, n.inner) : -1;
        return entry < 0 ? nullptr
                         : &node["overrides"][static_cast<std::size_t>(entry)]["children"];
    };
    // With five children in the base and two in the override's list, three come from the template.
    // The minimum keeps the unsigned subtraction below from wrapping.
    const std::size_t ownInBase =
        ownList() ? std::min(base.children().size(), ownList()->size()) : 0;
    const std::size_t fromTemplate =
        inner ? base.children().size() - ownInBase : n.templateChildren;
    for (std::size_t i = 0; i < fromTemplate; ++i) {
        const SceneObject* lc = i < live.children().size() ? live.children()[i] : nullptr;
        const SceneObject* bc = i < base.children().size() ? base.children()[i] : nullptr;
        // A live object without a node, such as a new instance, offers no key to match by, so its
        // children are paired by position alone.
        const bool mapped = !FindNode(m_liveNodes, live) || (lc && BaseOf(*lc) == bc);
        if (!lc || !bc || !mapped)
            throw CommandError("'" + (bc ? bc->name() : live.name()) +
                               "' comes from a template: it can be removed, renamed or moved "
                               "among its siblings in the scene, not replaced");
        // Overrides reach it by the template's names, which a rename in the file does not change.
        const SceneNode* bn = FindNode(m_baseNodes, *bc);
        // A child taken straight from a template has no base node, so one is made with the
        // extended path: "Arm" under "Body" becomes "Body/Arm".
        Patch(node, bn ? *bn : SceneNode{n.pointer, (inner ? n.inner + "/" : "") + bc->name()}, *lc,
              *bc);
    }
    if (!inner) {
        OwnChildren(node, n.pointer, live, fromTemplate);
        return;
    }
    // Children of the scene's own under an object inside the instance: its override's children.
    if (!ownList() && live.children().size() == fromTemplate) return;
    // The loop above may have changed the overrides, so the index is looked up only now.
    int entry = OverrideEntry(node, n.inner);
    if (entry < 0) {
        node["overrides"].push_back(Json{{"path", n.inner}});
        entry = static_cast<int>(node["overrides"].size()) - 1;
    }
    const auto at = static_cast<std::size_t>(entry);
    Json& holder = node["overrides"][at];
    OwnChildren(holder, n.pointer + "/overrides/" + std::to_string(at), live, fromTemplate);
    // When the last added child is gone, OwnChildren erases the list, and an entry left with only
    // its path goes too.
    if (holder.size() == 1) {
        node["overrides"].erase(at);
        if (node["overrides"].empty()) node.erase("overrides");
    }
}

// Does for a child list what Run does for the roots, starting at index first. Children has already
// checked that the template's children are all there, so the size minus first cannot go below
// zero.
void DocumentPatch::OwnChildren(Json& node, const std::string& pointer, const SceneObject& live,
                                std::size_t first) {
    const std::string prefix = pointer + "/children";
    std::vector<std::string> kept;
    const std::size_t before = node.contains("children") ? node["children"].size() : 0;
    bool same = live.children().size() - first == before;
    for (std::size_t i = first; i < live.children().size(); ++i) {
        const SceneObject& child = *live.children()[i];
        const SceneObject* base = BaseOf(child);
        const SceneNode* n = FindNode(m_liveNodes, child);
        if (base && n->inner.empty() && Parent(n->pointer) == prefix) {
            Patch(m_doc.at(Json::json_pointer(n->pointer)), *n, child, *base);
            kept.push_back(n->pointer);
            // File positions do not count the template's children: with first at 2, live child 3
            // must point to "/children/1" under this node.
            same = same && n->pointer == prefix + "/" + std::to_string(i - first);
        } else {
            kept.emplace_back();
            same = false;
        }
    }
    if (same) return;
    Json rebuilt = Json::array();
    for (std::size_t i = first; i < live.children().size(); ++i) {
        const std::string& p = kept[i - first];
        rebuilt.push_back(p.empty() ? NewNode(*live.children()[i])
                                    : m_doc.at(Json::json_pointer(p)));
    }
    if (rebuilt.empty())
        node.erase("children");
    else
        node["children"] = std::move(rebuilt);
}

// Writes a whole object: an instance as its template plus the differences from it, anything else
// as the values that are not defaults.
Json DocumentPatch::NewNode(const SceneObject& o) {
    if (!o.templatePath().empty()) {
        const SceneObject* proto = m_assets.LoadTemplate(o.templatePath()).root();
        // The template path must be in the node before Components runs, because Prototype reads it
        // from there.
        Json node = Json{{"template", o.templatePath()}};
        // Stands in for a node read from a file. Its pointer stays empty, so OwnChildren finds no
        // child already in place and writes each added one with NewNode.
        SceneNode n;
        n.instance = true;
        n.templateChildren = proto->children().size();
        n.templateComponents = proto->components().size();
        if (o.components().size() != proto->components().size())
            throw CommandError("'" + o.name() + "' has other components than its template");
        Placement(node, n, o, *proto);
        Components(node, n, o, *proto);
        Children(node, n, o, *proto);
        return node;
    }
    Json node = Json{{"name", o.name()}};
    const Transform& t = o.transform();
    // A key is written only when the value is not the default: zero position, identity rotation,
    // unit scale, layer 0, active.
    if (t.localPosition() != Vec3(0.0f)) node["position"] = VecJson(t.localPosition());
    if (t.localRotation() != Quat(1, 0, 0, 0)) node["rotation"] = VecJson(t.localEulerAngles());
    if (t.localScale() != Vec3(1.0f)) node["scale"] = VecJson(t.localScale());
    if (o.layer() != 0) node["layer"] = o.layer();
    if (!o.activeSelf()) node["active"] = false;
    const WriteContext path = PathContext();
    WriteContext file;
    file.objectId = [this](const SceneObject& obj) { return FileReference(obj); };
    for (const auto& c : o.components()) {
        const TypeInfo* type = c->type();
        if (!type) throw CommandError("'" + o.name() + "' has a component of no known class");
        Json comp = Json{{"type", type->name}};
        if (!c->enabled()) comp["enabled"] = false;
        // A newly created component supplies the default values; fields equal to them are left
        // out.
        const std::unique_ptr<Component> fresh = type->createComponent();
        Json fields = Json::object();
        for (const FieldInfo& f : type->fields) {
            if (Value(f, *c, path) == Value(f, *fresh, path)) continue;
            Json value = Json::parse(Value(f, *c, file).dump());
            ToFileNumbers(value);
            fields[f.name] = std::move(value);
        }
        if (!fields.empty()) comp["fields"] = std::move(fields);
        node["components"].push_back(std::move(comp));
    }
    // Recurses in sibling order; without children the key is never created.
    for (const SceneObject* child : o.children())
        node["children"].push_back(NewNode(*child));
    return node;
}

} // namespace pa::app
