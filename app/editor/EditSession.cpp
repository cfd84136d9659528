/*
 * Keeps one scene or template file open for editing as an ordered JSON document, m_doc, from which
 * two worlds are loaded: the live one, which edits change, and a base one, which shows what the
 * document says. An edit either changes live objects and calls Commit, which writes the
 * differences into a copy of the document, or alters such a copy directly. Both ways end in Apply,
 * which swaps the document in, rebuilds both worlds and records an undo step. A rebuild destroys
 * the scene's objects, so the selection is kept as paths of sibling indices and object references
 * passed to an edit are dead afterwards. A refused edit returns false with its reason in m_error.
 */
#include "app/editor/EditSession.h"

#include "app/Registration.h"
#include "app/Session.h"
#include "app/editor/DocumentPatch.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtx/matrix_decompose.hpp>
#include <set>
#include <sstream>

namespace pa::app {

using Json = nlohmann::ordered_json;

namespace {

// Gives the list that holds a node: "/objects/2/children/0" becomes "/objects/2/children".
std::string ParentOf(const std::string& pointer) {
    return pointer.substr(0, pointer.rfind('/'));
}
// Gives the node's place in that list, 0 for "/objects/2/children/0". The last part must be a
// number, as std::stoul throws on anything else.
std::size_t IndexIn(const std::string& pointer) {
    return static_cast<std::size_t>(std::stoul(pointer.substr(pointer.rfind('/') + 1)));
}

// Reads in binary mode so that line ends arrive unchanged; the saved text is later compared with
// newly written text byte by byte. A file that cannot be opened gives nullopt, an empty one an
// empty string.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Writes beside the file first, then puts it in place: a failed write leaves the old file whole.
std::string WriteText(const std::filesystem::path& file, const std::string& text) {
    // Returns an empty string on success, else the message to show. An error from
    // create_directories is not looked at here, because opening the temporary file in a missing
    // folder fails and reports it.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary name lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::filesystem::path temp = file.string() + ".saving";
    {
        // The inner block closes the stream before the rename, which Windows may refuse while the
        // file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered bytes must reach the system before the stream is tested, or a full disk would
        // show up only when the stream closes, unnoticed.
        out.flush();
        if (!out) return "cannot write " + file.string() + ": " + std::strerror(errno);
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + file.string() + ": " + ec.message();
    }
    return {};
}

// Removes the placeholders a move leaves in lists of objects.
void DropPlaceholders(Json& node) {
    // Works down through children and through the entries of "overrides", since an instance's
    // override can hold a list of objects too. A list that loses its last item stays as an empty
    // array.
    for (const char* key : {"objects", "children"}) {
        if (!node.contains(key) || !node[key].is_array()) continue;
        Json& list = node[key];
        // Runs from the back, so that erasing an item does not shift those still to be looked at.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i].is_null()) list.erase(i);
        }
        for (Json& child : list)
            DropPlaceholders(child);
    }
    if (node.contains("overrides") && node["overrides"].is_array()) {
        for (Json& entry : node["overrides"])
            DropPlaceholders(entry);
    }
}

// Finds and removes the marker key of a moved node; returns the node's pointer.
bool TakeMarker(Json& node, const std::string& pointer, const char* marker, std::string& found) {
    // Searches depth first and stops at the first hit. The pointer is built up on the way down, so
    // what it returns is the node's place after the placeholders are gone. The key is erased here
    // so that it does not reach the applied document.
    if (node.is_object() && node.contains(marker)) {
        node.erase(marker);
        found = pointer;
        return true;
    }
    for (const char* key : {"objects", "children", "overrides"}) {
        if (!node.is_object() || !node.contains(key) || !node[key].is_array()) continue;
        for (std::size_t i = 0; i < node[key].size(); ++i) {
            if (TakeMarker(node[key][i], pointer + "/" + key + "/" + std::to_string(i), marker,
                           found))
                return true;
        }
    }
    return false;
}

// An id names one object, so a copy must not carry those of its original. Erasing a key that is
// absent does nothing.
void StripIds(Json& node) {
    node.erase("id");
    if (node.contains("children") && node["children"].is_array()) {
        for (Json& child : node["children"])
            StripIds(child);
    }
}

// The control character in front keeps this key apart from the ordinary keys of a scene file.
constexpr const char* kMoved = "\x01moved";

} // namespace

EditSession::~EditSession() = default;

// Loads a game's build list, picks a scene from it and builds the first pair of worlds. Returns
// null with error filled on failure. The exit code is 2 for an unknown game or scene and 1 for
// what fails to load; it is 1 after a success too, so it tells something only when the result is
// null.
std::unique_ptr<EditSession> EditSession::Open(const std::filesystem::path& assetsRoot,
                                               const std::string& game, const std::string& scene,
                                               std::string& error, int* exitCode) {
    RegisterAllTypes();
    int unused = 0;
    int& code = exitCode ? *exitCode : unused;
    code = 1;
    std::unique_ptr<EditSession> s(new EditSession());
    s->m_root = assetsRoot;
    s->m_game = game;
    try {
        // A world of its own serves to look up the build list, because the session's worlds can be
        // built only once the scene's path is known.
        World lookup;
        auto& assets = lookup.Service<AssetDatabase>();
        assets.SetRoot(assetsRoot);
        const auto available = BuildList::Available(assets);
        if (std::find(available.begin(), available.end(), game) == available.end()) {
            error = "no game \"" + game + "\" (assets/builds/" + game + ".json)";
            code = 2;
            return nullptr;
        }
        const BuildList build = BuildList::Load(assets, game);
        int index = 0;
        if (!scene.empty()) {
            // The scene may be given as an index or a name. Only text that is a number to its last
            // character counts as an index: "2" is scene 2, while "2b" parses as 2 but stops early
            // and is looked up by name. Empty text keeps index 0, the build's first scene.
            auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
            if (ec != std::errc() || p != scene.data() + scene.size()) index = build.IndexOf(scene);
        }
        if (index < 0 || index >= static_cast<int>(build.scenes.size())) {
            error = "game \"" + game + "\" has no scene \"" + scene + "\"";
            code = 2;
            return nullptr;
        }
        s->m_sceneIndex = index;
        s->m_scenePath = build.scenes[static_cast<std::size_t>(index)].path;
        s->m_sceneName = build.scenes[static_cast<std::size_t>(index)].name;
        const auto text = ReadText(assets.Resolve(s->m_scenePath));
        if (!text) {
            error = s->m_scenePath + ": cannot open the file";
            return nullptr;
        }
        // The text as read is kept beside the parsed document: Dirty and Save compare against it
        // to see whether there is anything to write.
        s->m_savedText = *text;
        s->m_layout = DetectJsonLayout(*text);
        s->m_doc = ParseOrderedJsonDocument(*text, s->m_scenePath);
        s->Rebuild();
        s->RefreshLists();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return s;
}

// Opens a template by wrapping it in a document with one object, so that the rest of the session
// can treat it as a scene. The exit code is 2 for a bad path or a missing file and 1 for a file
// that does not load.
std::unique_ptr<EditSession> EditSession::OpenTemplate(const std::filesystem::path& assetsRoot,
                                                       const std::string& path, std::string& error,
                                                       int* exitCode) {
    RegisterAllTypes();
    int unused = 0;
    int& code = exitCode ? *exitCode : unused;
    code = 2;
    const auto norm = NormaliseAssetPath(path);
    // "templates/" has 10 characters and ".json" 5, so below 15 the two could not both fit without
    // overlapping.
    if (!norm || norm->rfind("templates/", 0) != 0 || norm->size() < 15 ||
        norm->substr(norm->size() - 5) != ".json") {
        error = path + ": a template is a .json file under templates/";
        return nullptr;
    }
    const auto text = ReadText(assetsRoot / *norm);
    if (!text) {
        error = *norm + ": no such template";
        return nullptr;
    }
    code = 1;
    std::unique_ptr<EditSession> s(new EditSession());
    s->m_root = assetsRoot;
    s->m_editsTemplate = true;
    s->m_scenePath = *norm;
    s->m_sceneName = std::filesystem::path(*norm).stem().string();
    try {
        s->m_savedText = *text;
        s->m_layout = DetectJsonLayout(*text);
        s->m_templateDoc = ParseOrderedJsonDocument(*text, *norm);
        s->m_templateText = *text;
        // The template becomes "/objects/0" of a scene document. SceneText takes it out again, so
        // the wrapper does not reach the file.
        s->m_doc = Json{{"objects", Json::array({s->m_templateDoc})}};
        s->Rebuild();
        s->RefreshLists();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return s;
}

// The reference holds until the next Rebuild, which replaces the live world.
Scene& EditSession::scene() {
    return m_live->ActiveScene();
}

// Gives the text the file would have if saved now. A template equal to the document it was read or
// last saved as gives back that very text, so opening one without changing it cannot alter its
// formatting.
std::string EditSession::SceneText() const {
    if (m_editsTemplate) {
        const Json& object = m_doc["objects"][0];
        return object == m_templateDoc ? m_templateText : WriteJsonDocument(object, m_layout);
    }
    return WriteJsonDocument(m_doc, m_layout);
}

std::optional<std::string> EditSession::Overlay(const std::string& path) const {
    // A template being edited loads as a scene of its one object.
    if (path == m_scenePath) return m_editsTemplate ? m_doc.dump() : SceneText();
    // Open data assets come from memory, with their unsaved edits; for other paths nullopt leaves
    // the database to read the file.
    if (auto it = m_assets.find(path); it != m_assets.end()) return it->second.Text();
    return std::nullopt;
}

// Builds a world in edit mode from the documents in memory and fills nodes with where each object
// stands in m_doc. Throws when something does not load; the callers turn that into a refusal.
std::unique_ptr<World> EditSession::LoadWorld(SceneNodeMap& nodes) const {
    auto w = std::make_unique<World>();
    w->SetEditMode(true);
    w->log().ToNothing();
    auto& assets = w->Service<AssetDatabase>();
    assets.SetRoot(m_root);
    // The overlay refers to this session, so the world must not outlive it, and it reads m_doc and
    // m_assets as they are at the time of the call.
    assets.SetOverlay([this](const std::string& path) { return Overlay(path); });
    // Open assets are loaded first, whether or not the scene refers to them, so that a bad value
    // in one makes the rebuild fail and its edit be refused.
    for (const auto& [path, file] : m_assets) {
        const TypeInfo* type = TypeRegistry::Global().Find(file.doc.value("type", ""));
        if (!type) throw LoadError(path + ": /type: unknown data asset type");
        assets.LoadAsset(path, *type);
    }
    Scene& scene = w->CreateScene(m_sceneName);
    scene.SetPath(m_scenePath);
    scene.SetBuildIndex(m_sceneIndex);
    assets.LoadSceneFile(m_scenePath, scene, false, !m_editsTemplate);
    nodes = MapSceneNodes(m_doc, scene, assets);
    return w;
}

void EditSession::Rebuild() {
    // Both worlds are loaded before any member is replaced. If either load throws, the old worlds
    // stay together with the node maps that belong to them.
    SceneNodeMap liveNodes, baseNodes;
    auto live = LoadWorld(liveNodes);
    auto base = LoadWorld(baseNodes);
    // This destroys the old live world: object and component references taken from it are dead
    // from here on, and the node maps must be replaced with it, as they are keyed by object
    // address.
    m_live = std::move(live);
    m_base = std::move(base);
    m_liveNodes = std::move(liveNodes);
    m_baseNodes = std::move(baseNodes);
}

// Takes in what changed on disk: the lists are read again and both worlds loaded anew. When that
// fails, the worlds from before stay in use and the document is untouched.
bool EditSession::Reload() {
    RefreshLists();
    try {
        Rebuild();
    } catch (const std::exception& e) {
        return Refuse(std::string("the scene no longer loads as it stands: ") + e.what());
    }
    m_error.clear();
    return true;
}

// Returns false so that callers can write "return Refuse(...)". The message must be complete
// before a rebuild if it names an object.
bool EditSession::Refuse(const std::string& message) {
    m_error = message;
    return false;
}

// The common end of document edits: puts in the new document and assets, proves them by loading
// both worlds, and records an undo step. A document that does not load is taken back, so m_doc
// stays one that loaded.
bool EditSession::Apply(const std::string& label, Json doc,
                        std::map<std::string, AssetFile> assets) {
    Snapshot before{label, m_doc, m_assets, m_selection, m_selectedAsset};
    // Must be worked out before the move below, while m_doc still holds the old state. Assets are
    // compared by size and then path by path, which also finds a replaced one.
    const bool changed = doc != m_doc || [&] {
        if (assets.size() != m_assets.size()) return true;
        for (const auto& [path, file] : assets) {
            auto it = m_assets.find(path);
            if (it == m_assets.end() || it->second.doc != file.doc) return true;
        }
        return false;
    }();
    m_doc = std::move(doc);
    m_assets = std::move(assets);
    // The list belongs to the last refused save and says nothing about the new document.
    m_brokenScenes.clear();
    try {
        Rebuild();
    } catch (const std::exception& e) {
        m_doc = std::move(before.doc);
        m_assets = std::move(before.assets);
        // A failed Rebuild leaves the old live world, which may still carry the refused edit when
        // the call came from Commit. Loading again from the restored document brings the objects
        // back in line with it.
        Rebuild();
        return Refuse(e.what());
    }
    m_error.clear();
    // An edit that changes nothing has rebuilt the worlds but leaves no undo step and keeps the
    // redo steps.
    if (!changed) return true;
    m_undo.push_back(std::move(before));
    m_redo.clear();
    return true;
}

// Turns changes made to live objects into changes of the document. References into the live world
// are dead when it returns, whatever the result.
bool EditSession::Commit(const std::string& label) {
    // DocumentPatch may throw halfway and leave its document partly written, so it works on a
    // copy. The rebuild on failure then drops the live changes that could not be written.
    Json doc = m_doc;
    try {
        DocumentPatch(doc, scene(), m_liveNodes, m_base->ActiveScene(), m_baseNodes,
                      m_live->Service<AssetDatabase>())
            .Run();
    } catch (const std::exception& e) {
        Rebuild();
        return Refuse(label + ": " + e.what());
    }
    return Apply(label, std::move(doc), m_assets);
}

// Throws away changes to live objects that were not committed, by loading them again from the
// document.
void EditSession::Revert() {
    Rebuild();
}

// Selection -------------------------------------------------------------------------------

std::vector<std::size_t> EditSession::PathOf(const SceneObject& o) const {
    // Collects sibling indices from the object upwards, adds the index of its root and reverses
    // the list. The second child of the first root gives 1, then 0, and so the path {0, 1}. An
    // object whose root is not in the active scene gives an empty path, which Resolve answers with
    // null.
    std::vector<std::size_t> path;
    const SceneObject* at = &o;
    for (; at->parent(); at = at->parent())
        path.push_back(static_cast<std::size_t>(at->siblingIndex()));
    const auto& roots = const_cast<EditSession*>(this)->scene().roots();
    const auto it = std::find(roots.begin(), roots.end(), at);
    if (it == roots.end()) return {};
    path.push_back(static_cast<std::size_t>(it - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Follows such a path down and returns null where an index is out of range. A path names a place,
// not an object: once siblings are added or removed it may reach another one.
SceneObject* EditSession::Resolve(const std::vector<std::size_t>& path) {
    if (path.empty()) return nullptr;
    const auto& roots = scene().roots();
    if (path[0] >= roots.size()) return nullptr;
    SceneObject* o = roots[path[0]];
    for (std::size_t i = 1; o && i < path.size(); ++i)
        o = path[i] < o->children().size() ? o->children()[path[i]] : nullptr;
    return o;
}

SceneObject* EditSession::selected() {
    return Resolve(m_selection);
}

// m_selection holds the main object and m_alsoSelected the others. With nothing selected the
// object becomes the main one; toggling the main object itself does nothing, so it cannot be
// dropped this way.
void EditSession::ToggleInSelection(SceneObject& o) {
    const std::vector<std::size_t> path = PathOf(o);
    if (m_selection.empty()) return Select(&o);
    if (path == m_selection) return;
    auto it = std::find(m_alsoSelected.begin(), m_alsoSelected.end(), path);
    if (it != m_alsoSelected.end())
        m_alsoSelected.erase(it);
    else
        m_alsoSelected.push_back(path);
}

// The main object comes first. Paths that no longer lead anywhere are left out, as are those that
// reach an object already in the list.
std::vector<SceneObject*> EditSession::selection() {
    std::vector<SceneObject*> out;
    if (SceneObject* first = selected()) out.push_back(first);
    for (const auto& path : m_alsoSelected) {
        SceneObject* o = Resolve(path);
        if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

bool EditSession::SetFieldOnSelection(const std::string& className, const std::string& field,
                                      const nlohmann::json& value) {
    // One commit at the end makes the change to several objects a single undo step. If the value
    // is refused for one object, the revert also takes it back from those already set.
    const std::vector<SceneObject*> objects = selection();
    std::size_t changed = 0;
    for (SceneObject* o : objects) {
        for (const auto& c : o->components()) {
            if (!c->type() || c->type()->name != className) continue;
            if (std::string why = FieldEditor::Apply(*c, field, value); !why.empty()) {
                // Said before the revert, which builds the scene's objects anew.
                const std::string problem = o->name() + ": " + field + ": " + why;
                Revert();
                return Refuse(problem);
            }
            ++changed;
            // Sets the first component of the class on each object; objects without one are passed
            // over and not counted.
            break;
        }
    }
    return Commit("Set " + className + "." + field + " on " + std::to_string(changed) + " objects");
}

void EditSession::Select(SceneObject* o) {
    m_alsoSelected.clear();
    // Selecting an object drops the selected asset, while Select(nullptr) leaves the asset
    // selected.
    m_selection = o ? PathOf(*o) : std::vector<std::size_t>{};
    if (o) m_selectedAsset.clear();
}

void EditSession::SelectPointer(const std::string& pointer) {
    // Finds the object that stands for a document node after a rebuild. Objects inside a template
    // instance share the instance's pointer, so an empty inner path is what picks the instance
    // itself. Without a match the selection stays as it was.
    for (const auto& [o, n] : m_liveNodes) {
        if (n.pointer == pointer && n.inner.empty() && n.object.get() == o) {
            Select(const_cast<SceneObject*>(o));
            return;
        }
    }
}

const SceneNode* EditSession::NodeOf(const SceneObject& o) const {
    return FindNode(m_liveNodes, o);
}

// Gives the pointer of an object that has a node of its own in the document. Objects from inside a
// template have none and are refused. An empty result means refused, with the reason in m_error;
// action is the verb for that message.
std::string EditSession::OwnPointer(const SceneObject& o, const std::string& action) {
    const SceneNode* n = NodeOf(o);
    if (!n) {
        Refuse("'" + o.name() + "' is not part of the edited scene");
        return {};
    }
    if (!n->inner.empty()) {
        Refuse("'" + o.name() + "' comes from a template and cannot be " + action +
               " in the scene");
        return {};
    }
    return n->pointer;
}

// Gives the pointer of the list that new children of parent go into, or an empty string when
// refused. It may add an override entry and an empty list to doc, so callers pass a copy of the
// document. skip receives the number of children that come from the template, which stand before
// the list's own in the live scene.
std::string EditSession::ChildListOf(const SceneObject& parent, Json& doc, std::size_t& skip) {
    const SceneNode* n = NodeOf(parent);
    if (!n) {
        Refuse("'" + parent.name() + "' is not part of the edited scene");
        return {};
    }
    skip = n->templateChildren;
    // This list need not exist yet: callers reach it with operator[], which creates null, and make
    // it an array.
    if (n->inner.empty()) return n->pointer + "/children";
    // Inside a template instance: the children the instance's override for the object gives.
    Json& instance = doc.at(Json::json_pointer(n->pointer));
    int entry = OverrideEntry(instance, n->inner);
    if (entry < 0) {
        // push_back on the null that operator[] creates makes "overrides" an array when the
        // instance had none. Appending leaves the indices of existing entries, and so pointers to
        // them, valid.
        instance["overrides"].push_back(Json{{"path", n->inner}});
        entry = static_cast<int>(instance["overrides"].size()) - 1;
    }
    Json& holder = instance["overrides"][static_cast<std::size_t>(entry)];
    if (holder.contains("removed")) {
        Refuse("'" + parent.name() + "' is removed from the instance");
        return {};
    }
    if (!holder.contains("children")) holder["children"] = Json::array();
    return n->pointer + "/overrides/" + std::to_string(entry) + "/children";
}

// Opens a data asset on first use and makes it the selected one. Opening leaves no undo step. The
// asset joins m_assets before the rebuild, because that is where LoadWorld looks for what to load,
// and is taken out again when the load fails.
bool EditSession::SelectAsset(const std::string& path) {
    const auto norm = NormaliseAssetPath(path);
    if (!norm) return Refuse(path + ": not a path inside the assets folder");
    if (!m_assets.count(*norm)) {
        const auto text = ReadText(m_root / *norm);
        if (!text) return Refuse(*norm + ": cannot open the file");
        AssetFile file;
        try {
            file.doc = ParseOrderedJsonDocument(*text, *norm);
        } catch (const std::exception& e) {
            return Refuse(e.what());
        }
        file.layout = DetectJsonLayout(*text);
        file.readDoc = file.doc;
        file.readText = *text;
        m_assets[*norm] = std::move(file);
        // What is on disk, for Dirty and Save to compare with. An asset without an entry here
        // counts as not saved yet.
        m_savedAssets[*norm] = *text;
        try {
            Rebuild();
        } catch (const std::exception& e) {
            m_assets.erase(*norm);
            m_savedAssets.erase(*norm);
            Rebuild();
            return Refuse(e.what());
        }
    }
    m_selectedAsset = *norm;
    m_selection.clear();
    m_error.clear();
    return true;
}

// Changes to the world ----------------------------------------------------------------------

bool EditSession::SetField(SceneObject& o, std::size_t k, const std::string& field,
                           const nlohmann::json& value) {
    if (k >= o.components().size()) return Refuse("'" + o.name() + "' has no such component");
    Component& c = *o.components()[k];
    // A refused value may have been applied in part, so the live world is reloaded. The message is
    // built from field and why, not from the component, which is gone by then.
    const std::string why = FieldEditor::Apply(c, field, value);
    if (!why.empty()) {
        Revert();
        return Refuse(field + ": " + why);
    }
    return Commit("Set " + (c.type() ? c.type()->name : "") + "." + field);
}

bool EditSession::Rename(SceneObject& o, const std::string& name) {
    if (name.empty()) return Refuse("a name cannot be empty");
    if (name.find('/') != std::string::npos)
        return Refuse("a name cannot hold '/': files reach children by paths of names");
    o.SetName(name);
    return Commit("Rename to " + name);
}

bool EditSession::SetPlacement(SceneObject& o, const Vec3& position, const Vec3& euler,
                               const Vec3& scale) {
    // Checked before the transform is touched, so a refusal here needs no revert.
    for (float v : {position.x, position.y, position.z, euler.x, euler.y, euler.z, scale.x, scale.y,
                    scale.z}) {
        if (!std::isfinite(v)) return Refuse("a placement must be finite numbers");
    }
    Transform& t = o.transform();
    t.SetLocalPosition(position);
    // The rotation is set only when the angles differ from those the transform reports, so that
    // moving or scaling leaves the stored rotation as it is.
    if (euler != t.localEulerAngles()) t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
    return Commit("Move " + o.name());
}

bool EditSession::SetActive(SceneObject& o, bool active) {
    o.SetActive(active);
    return Commit(std::string(active ? "Activate " : "Deactivate ") + o.name());
}

bool EditSession::SetEnabled(SceneObject& o, std::size_t k, bool enabled) {
    if (k >= o.components().size()) return Refuse("'" + o.name() + "' has no such component");
    o.components()[k]->SetEnabled(enabled);
    return Commit(std::string(enabled ? "Enable " : "Disable ") + o.name());
}

std::vector<std::string> EditSession::OverriddenFields(const SceneObject& o, std::size_t k) const {
    const SceneNode* n = NodeOf(o);
    if (!n || k >= o.components().size() || !o.components()[k]->type()) return {};
    // An object with its own node has template values to override only if it is an instance, and
    // then only for its first templateComponents components; those after them belong to the scene.
    // Objects inside an instance pass, since they come from the template.
    if (n->inner.empty() && !(n->instance && k < n->templateComponents)) return {};
    return DocumentPatch::Overridden(m_doc.at(Json::json_pointer(n->pointer)), *n,
                                     o.components()[k]->type()->name);
}

bool EditSession::RevertToTemplate(const SceneObject& o, std::size_t k, const std::string& field) {
    const std::vector<std::string> set = OverriddenFields(o, k);
    if (std::find(set.begin(), set.end(), field) == set.end())
        return Refuse("\"" + field + "\" of '" + o.name() + "' is the template's already");
    // Cannot be null here: OverriddenFields returns an empty list for an object without a node,
    // and that was refused above.
    const SceneNode* n = NodeOf(o);
    Json doc = m_doc;
    DocumentPatch::DropOverride(doc.at(Json::json_pointer(n->pointer)), *n,
                                o.components()[k]->type()->name, field);
    return Apply("Revert " + field + " of " + o.name() + " to the template", std::move(doc),
                 m_assets);
}

bool EditSession::RunCommand(SceneObject& o, std::size_t k, const std::string& name) {
    if (k >= o.components().size()) return Refuse("'" + o.name() + "' has no such component");
    Component& c = *o.components()[k];
    const CommandInfo* command = c.type() ? c.type()->FindCommand(name) : nullptr;
    if (!command) return Refuse("no command \"" + name + "\" on this component");
    try {
        command->run(c);
    } catch (const std::exception& e) {
        // A command that throws may already have changed several objects, so the live world is
        // loaded anew rather than committed.
        Revert();
        return Refuse(name + ": " + e.what());
    }
    return Commit(name + " on " + o.name());
}

// Changes to the document ---------------------------------------------------------------------

bool EditSession::Reparent(SceneObject& o, SceneObject* parent, int index) {
    // Moves a node within a copy of the document. A placeholder takes its old place until the new
    // one is filled, because erasing it at once would shift the indices that the target pointer
    // was built from. A marker key then finds the node again, whose pointer may have changed when
    // the placeholders went.
    const std::string from = OwnPointer(o, "moved");
    if (from.empty()) return false;
    std::string to = "/objects";
    std::size_t skip = 0;
    Json doc = m_doc;
    if (parent) {
        // The walk starts at parent itself, so placing an object under itself is refused as well.
        for (const SceneObject* a = parent; a; a = a->parent()) {
            if (a == &o) return Refuse("'" + o.name() + "' cannot go under its own child");
        }
        to = ChildListOf(*parent, doc, skip);
        if (to.empty()) return false;
    }
    Json node = doc.at(Json::json_pointer(from));
    // A new parent means a new frame of reference, so the local placement is recalculated; among
    // the same siblings it stays as written.
    if (parent != o.parent()) KeepWorldPlacement(node, o, parent);
    node[kMoved] = true;
    doc.at(Json::json_pointer(from)) = nullptr;
    Json* list = &doc[Json::json_pointer(to)];
    if (!list->is_array()) *list = Json::array();
    // index counts live siblings, template children included, while the list holds only the
    // scene's own. With 3 template children, index 4 is place 1 in the list, and index 1 gives 0,
    // the first place after them. A negative index means the end.
    const long long own = index < 0 ? static_cast<long long>(list->size())
                                    : std::max<long long>(0, index - static_cast<long long>(skip));
    // Placeholders before the insertion point in the same list do not count as positions.
    std::size_t at = 0;
    // For A moved to index 2 in [A, B, C], the list is [null, B, C]. The loop passes the
    // placeholder without counting it, counts B and C and stops at 3. Inserting there and dropping
    // the placeholder gives [B, C, A], with A at index 2.
    for (long long seen = 0; at < list->size() && seen < own; ++at) {
        if (!(*list)[at].is_null()) ++seen;
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
    DropPlaceholders(doc);
    std::string moved;
    TakeMarker(doc, "", kMoved, moved);
    if (!Apply("Move " + o.name() + " under " + (parent ? parent->name() : "the scene"),
               std::move(doc), m_assets))
        return false;
    SelectPointer(moved);
    return true;
}

void EditSession::KeepWorldPlacement(Json& node, const SceneObject& o, const SceneObject* parent) {
    // Expresses the world placement in the new parent's space. With plain offsets, an object at x
    // = 12 put under a parent at x = 10 gets position x = 2.
    const Mat4 world = o.transform().localToWorld();
    const Mat4 local = parent ? glm::inverse(parent->transform().localToWorld()) * world : world;
    Vec3 scale, translation, skew;
    Vec4 perspective;
    Quat rotation;
    // Skew and perspective are calculated but not written, since a node holds position, rotation
    // and scale alone. A matrix that cannot be taken apart leaves the node's placement as it was.
    if (!glm::decompose(local, scale, rotation, translation, skew, perspective)) return;
    for (float v : {translation.x, translation.y, translation.z, scale.x, scale.y, scale.z}) {
        if (!std::isfinite(v)) return; // a flattened parent: its children keep their placement
    }
    auto put = [&](const char* key, const Vec3& v, const Vec3& unchanged) {
        // Rounds to four decimals: 1.99998 times 10000 rounds to 20000 and is written as 2. A
        // default value is left out when the node does not state the key, but an existing key is
        // overwritten even by the default, or its old value would still hold.
        const Vec3 rounded = glm::round(v * 1e4f) / 1e4f; // no float dust in the file
        if (glm::all(glm::lessThan(glm::abs(rounded - unchanged), Vec3(1e-6f))) &&
            !node.contains(key))
            return;
        node[key] = Json::array({rounded.x, rounded.y, rounded.z});
        ToFileNumbers(node[key]);
    };
    put("position", translation, Vec3(0.0f));
    Vec3 euler = QuatToEuler(glm::normalize(rotation));
    for (int i = 0; i < 3; ++i) {
        // An angle just short of a full turn is the same as none; without this, an unturned object
        // could be written with 359.9999 or 360.
        if (euler[i] > 359.9995f) euler[i] = 0.0f;
    }
    put("rotation", euler, Vec3(0.0f));
    put("scale", scale, Vec3(1.0f));
}

bool EditSession::Duplicate(SceneObject& o) {
    const std::string from = OwnPointer(o, "duplicated");
    if (from.empty()) return false;
    Json doc = m_doc;
    Json copy = doc.at(Json::json_pointer(from));
    StripIds(copy);
    // The copy gets a numbered name even before it is compared with the original, so "Lamp" gives
    // "Lamp (1)", or "Lamp (2)" when that is taken.
    copy["name"] = FreeName(o.name(), o.parent(), true);
    Json& list = doc.at(Json::json_pointer(ParentOf(from)));
    // The copy goes right after its original. Nothing is removed, so its pointer is known
    // beforehand: a copy of "/objects/2" lands at "/objects/3".
    const std::size_t at = IndexIn(from) + 1;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
    if (!Apply("Duplicate " + o.name(), std::move(doc), m_assets)) return false;
    SelectPointer(ParentOf(from) + "/" + std::to_string(at));
    return true;
}

std::string EditSession::FreeName(const std::string& name, const SceneObject* parent,
                                  bool numbered) {
    // Names are kept apart among siblings only, because files reach children by paths of names.
    // With numbered false, a free name is returned as it is.
    const auto& siblings = parent ? parent->children() : scene().roots();
    auto taken = [&](const std::string& n) {
        return std::any_of(siblings.begin(), siblings.end(),
                           [&](const SceneObject* s) { return s->name() == n; });
    };
    if (!numbered && !taken(name)) return name;
    for (int n = 1;; ++n) {
        const std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!taken(candidate)) return candidate;
    }
}

bool EditSession::Copy(const SceneObject& o) {
    const std::string from = OwnPointer(o, "copied");
    if (from.empty()) return false;
    // The clipboard holds JSON, not an object, so it outlives rebuilds and the deletion of the
    // original.
    m_clipboard = m_doc.at(Json::json_pointer(from));
    StripIds(m_clipboard);
    m_error.clear();
    return true;
}

bool EditSession::Paste(SceneObject* parent) {
    if (m_clipboard.is_null()) return Refuse("nothing was copied");
    Json doc = m_doc;
    std::string to = "/objects";
    if (parent) {
        std::size_t skip = 0;
        to = ChildListOf(*parent, doc, skip);
        if (to.empty()) return false;
    }
    Json copy = m_clipboard;
    const std::string name = copy.value("name", std::string());
    // A node without a name of its own, as an instance may be, is pasted without one rather than
    // given an empty name.
    if (!name.empty()) copy["name"] = FreeName(name, parent, false);
    Json& list = doc[Json::json_pointer(to)];
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(copy));
    // Calculated before the document is moved into Apply, after which list is no longer valid.
    const std::string added = to + "/" + std::to_string(list.size() - 1);
    if (!Apply("Paste " + name, std::move(doc), m_assets)) return false;
    SelectPointer(added);
    return true;
}

bool EditSession::Delete(SceneObject& o) {
    // An object from inside a template has no node to erase, so its removal is recorded in the
    // instance's overrides instead.
    if (const SceneNode* n = NodeOf(o); n && !n->inner.empty()) return RemoveFromInstance(o, *n);
    const std::string from = OwnPointer(o, "deleted");
    if (from.empty()) return false;
    Json doc = m_doc;
    doc.at(Json::json_pointer(ParentOf(from))).erase(IndexIn(from));
    // The name is copied first, as Apply destroys the object.
    const std::string name = o.name();
    if (!Apply("Delete " + name, std::move(doc), m_assets)) return false;
    m_selection.clear();
    return true;
}

bool EditSession::RemoveFromInstance(const SceneObject& o, const SceneNode& n) {
    Json doc = m_doc;
    Json& instance = doc.at(Json::json_pointer(n.pointer));
    Json& list = instance["overrides"];
    if (!list.is_array()) list = Json::array();
    // What the scene set on it and below it (values, objects of its own) goes with it.
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::string path = list[i].value("path", "");
        // The slash keeps the match to whole names: removing "Arm" also drops the entry for
        // "Arm/Hand" but not the one for "Armor".
        if (path == n.inner || path.rfind(n.inner + "/", 0) == 0) list.erase(i);
    }
    // Splits the inner path: "Body/Arm" gives parent "Body" and name "Arm", while "Arm" alone
    // gives the empty path, which stands for the instance itself.
    const std::size_t slash = n.inner.rfind('/');
    const std::string parentPath = slash == std::string::npos ? "" : n.inner.substr(0, slash);
    const std::string name = slash == std::string::npos ? n.inner : n.inner.substr(slash + 1);
    // Looked up only after the loop above, whose erasing shifts the entries. The parent's order
    // list must not go on naming a child that is removed.
    if (const int entry = OverrideEntry(instance, parentPath); entry >= 0) {
        Json& holder = list[static_cast<std::size_t>(entry)];
        if (holder.contains("order") && holder["order"].is_array()) {
            Json& order = holder["order"];
            for (std::size_t i = order.size(); i-- > 0;) {
                if (order[i] == name) order.erase(i);
            }
            if (order.empty()) holder.erase("order");
        }
        // Just "path" is left, so the entry no longer overrides anything.
        if (holder.size() == 1) list.erase(static_cast<std::size_t>(entry));
    }
    list.push_back(Json{{"path", n.inner}, {"removed", true}});
    if (!Apply("Delete " + o.name(), std::move(doc), m_assets)) return false;
    m_selection.clear();
    m_alsoSelected.clear();
    return true;
}

bool EditSession::MoveAmongSiblings(SceneObject& o, int index) {
    const SceneNode* n = NodeOf(o);
    if (!n) return Refuse("'" + o.name() + "' is not part of the edited scene");
    // An object with its own node is moved in its list by Reparent. The index is held at 0 or
    // above because Reparent reads a negative one as the end.
    if (n->inner.empty()) return Reparent(o, o.parent(), std::max(0, index));
    // A template's child moves among the template's other children: the override of its parent
    // lists them in their new order.
    const SceneNode* pn = o.parent() ? NodeOf(*o.parent()) : nullptr;
    if (!pn || pn->pointer != n->pointer) return Refuse("'" + o.name() + "' has no parent here");
    const auto& siblings = o.parent()->children();
    const int last = static_cast<int>(pn->templateChildren) - 1;
    std::vector<std::string> order;
    // Template children come first among the live siblings, so the first templateChildren of them
    // are the ones an order list can name. They are listed by the last part of their inner path;
    // for a path without a slash, npos + 1 wraps to 0 and takes the whole of it.
    for (std::size_t i = 0; i < pn->templateChildren; ++i) {
        const SceneNode* sn = NodeOf(*siblings[i]);
        if (!sn) return Refuse("'" + siblings[i]->name() + "' is not part of the edited scene");
        order.push_back(sn->inner.substr(sn->inner.rfind('/') + 1));
    }
    const std::string name = n->inner.substr(n->inner.rfind('/') + 1);
    const auto from = std::find(order.begin(), order.end(), name) - order.begin();
    // Keeps the target among the template's children; the instance's own children after them
    // cannot be passed this way.
    const int to = std::clamp(index, 0, std::max(0, last));
    if (from >= static_cast<std::ptrdiff_t>(order.size()) || from == to) {
        m_error.clear();
        return true;
    }
    // The index is the final place: moving A to 2 in [A, B, C] first leaves [B, C], then gives [B,
    // C, A].
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, name);

    Json doc = m_doc;
    Json& instance = doc.at(Json::json_pointer(n->pointer));
    // The prototype supplies the template's own order. It is compared without the children this
    // instance removed, so an order that differs only by those does not count as changed.
    SceneObject* proto = m_live->Service<AssetDatabase>()
                             .LoadTemplate(instance.value("template", std::string()))
                             .root();
    const SceneObject* protoParent = ObjectReader::FindTemplateObject(*proto, pn->inner);
    std::vector<std::string> own; // the template's order of those the instance keeps
    for (const SceneObject* c :
         protoParent ? protoParent->children() : std::vector<SceneObject*>{}) {
        if (std::find(order.begin(), order.end(), c->name()) != order.end())
            own.push_back(c->name());
    }
    int entry = OverrideEntry(instance, pn->inner);
    if (entry < 0) {
        instance["overrides"].push_back(Json{{"path", pn->inner}});
        entry = static_cast<int>(instance["overrides"].size()) - 1;
    }
    Json& holder = instance["overrides"][static_cast<std::size_t>(entry)];
    // Back in the template's order: the list is dropped, then the entry if just its path is left,
    // then "overrides" if no entry is left, so the instance does not keep empty remains.
    if (order == own) {
        holder.erase("order");
        if (holder.size() == 1) instance["overrides"].erase(static_cast<std::size_t>(entry));
        if (instance["overrides"].empty()) instance.erase("overrides");
    } else {
        holder["order"] = order;
    }
    // Taken before Apply, while the parent still exists. The new place follows directly from it,
    // because template children keep their index at the front of the siblings.
    const std::vector<std::size_t> parentPath = PathOf(*o.parent());
    if (!Apply("Move " + o.name(), std::move(doc), m_assets)) return false;
    std::vector<std::size_t> moved = parentPath;
    moved.push_back(static_cast<std::size_t>(to));
    m_selection = moved;
    m_alsoSelected.clear();
    return true;
}

// at is a position in the world, or null to write none, which leaves the placement to the
// template. The new instance goes to the end of the target list and is selected.
bool EditSession::AddFromTemplate(const std::string& path, SceneObject* parent, const Vec3* at) {
    const auto norm = NormaliseAssetPath(path);
    if (!norm || norm->rfind("templates/", 0) != 0)
        return Refuse(path + ": templates live under templates/");
    std::string to = "/objects";
    Json doc = m_doc;
    if (parent) {
        std::size_t skip = 0;
        to = ChildListOf(*parent, doc, skip);
        if (to.empty()) return false;
    }
    Json& list = doc[Json::json_pointer(to)];
    if (!list.is_array()) list = Json::array();
    Json node{{"template", *norm}};
    if (at) {
        const Vec3 local =
            parent ? Vec3(glm::inverse(parent->transform().localToWorld()) * Vec4(*at, 1.0f)) : *at;
        // The fourth component of 1 makes the parent's translation count. A parent scaled to zero
        // has no inverse and gives values that are not finite; the node then gets no position.
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) {
            node["position"] = Json::array({local.x, local.y, local.z});
            ToFileNumbers(node["position"]);
        }
    }
    list.push_back(std::move(node));
    const std::string added = to + "/" + std::to_string(list.size() - 1);
    if (!Apply("Add " + *norm, std::move(doc), m_assets)) return false;
    SelectPointer(added);
    return true;
}

// Data assets ---------------------------------------------------------------------------------

std::vector<EditSession::CreateMenuEntry> EditSession::CreateMenus() {
    RegisterAllTypes();
    std::vector<CreateMenuEntry> out;
    for (const TypeInfo* t : TypeRegistry::Global().registered()) {
        // Classes without a createAsset function are left out, since making a new asset starts by
        // calling it.
        if (t->kind == TypeInfo::Kind::Asset && !t->createMenu.empty() && t->createAsset)
            out.push_back({t->createMenu, t});
    }
    std::sort(out.begin(), out.end(),
              [](const CreateMenuEntry& a, const CreateMenuEntry& b) { return a.menu < b.menu; });
    return out;
}

namespace {

// The form asks for what a fresh asset of the class lacks to load: required fields and the
// fields a rule of the class is about.
bool AskedOnCreation(const TypeInfo& type, const FieldInfo& f) {
    return f.required || std::any_of(type.checks.begin(), type.checks.end(),
                                     [&](const CheckInfo& c) { return c.field == f.name; });
}

WriteContext NameWriter() {
    // Refers to objects by plain name, as the values written with it go to a form or a new asset
    // and not into the scene's document.
    WriteContext ctx;
    ctx.objectId = [](const SceneObject& o) { return o.name(); };
    return ctx;
}

} // namespace

// Prepares the form for a new asset. The menu's last part becomes the name, so "Items/Weapon"
// proposes "Weapon". The folder is that of the first asset of the class in sorted order, or the
// game's folder under data/ when there is none.
EditSession::NewAsset EditSession::BeginNewAsset(const CreateMenuEntry& entry) const {
    NewAsset form;
    form.type = entry.type;
    form.name = entry.menu.substr(entry.menu.rfind('/') + 1);
    const std::vector<std::string> siblings = Assets(entry.type);
    form.folder = siblings.empty() ? "data/" + m_game
                                   : siblings.front().substr(0, siblings.front().rfind('/'));
    const std::unique_ptr<Asset> fresh = entry.type->createAsset();
    for (const FieldInfo& f : entry.type->fields) {
        if (!AskedOnCreation(*entry.type, f)) continue;
        f.access->Write(static_cast<const void*>(fresh.get()), form.fields[f.name], NameWriter());
    }
    return form;
}

std::vector<FieldView> EditSession::NewAssetFields(const NewAsset& form) const {
    std::vector<FieldView> out;
    if (!form.type || !form.type->createAsset) return out;
    const std::unique_ptr<Asset> fresh = form.type->createAsset();
    for (const FieldInfo& f : form.type->fields) {
        if (!AskedOnCreation(*form.type, f)) continue;
        FieldView v = FieldEditor::ViewOf(f, static_cast<const void*>(fresh.get()), NameWriter());
        // What was entered in the form goes before the default of a fresh asset.
        if (form.fields.contains(f.name)) v.value = form.fields[f.name];
        out.push_back(std::move(v));
    }
    return out;
}

bool EditSession::CreateAsset(const TypeInfo& type, const std::string& path,
                              const nlohmann::json& given) {
    // Makes the asset in memory as an undoable edit; its file is written by Save. Until then it
    // has no entry in m_savedAssets, which makes Dirty report it.
    if (type.kind != TypeInfo::Kind::Asset || !type.createAsset)
        return Refuse(type.name + " is not a data-asset class");
    const auto norm = NormaliseAssetPath(path);
    // "data/.json" has exactly 10 characters, so a file directly under data/ needs at least one
    // character of name, as in "data/a.json" with 11.
    if (!norm || norm->rfind("data/", 0) != 0 || norm->size() <= 10 ||
        norm->substr(norm->size() - 5) != ".json")
        return Refuse(path + ": a data asset is a .json file under data/");
    std::error_code ec;
    // Both places are checked, because an asset created but not saved is in memory only.
    if (m_assets.count(*norm) || std::filesystem::exists(m_root / *norm, ec))
        return Refuse(*norm + ": a file of that name exists already");
    const std::unique_ptr<Asset> fresh = type.createAsset();
    Json fields = Json::object();
    // Writes the class's fields in full, not just those the form asks for: the default of a fresh
    // asset unless given holds a value. The text round trip turns the value into the ordered JSON
    // type that documents use.
    for (const FieldInfo& f : type.fields) {
        nlohmann::json value;
        f.access->Write(static_cast<const void*>(fresh.get()), value, NameWriter());
        if (given.is_object() && given.contains(f.name)) value = given[f.name];
        Json v = Json::parse(value.dump());
        ToFileNumbers(v);
        fields[f.name] = std::move(v);
    }
    AssetFile file;
    file.doc = Json{{"type", type.name}, {"fields", std::move(fields)}};
    file.layout = JsonLayout{2, true};
    auto assets = m_assets;
    assets[*norm] = std::move(file);
    if (!Apply("New " + type.name + " " + *norm, m_doc, std::move(assets))) return false;
    m_selectedAsset = *norm;
    m_selection.clear();
    RefreshLists();
    return true;
}

std::string EditSession::PreviewAssetField(const std::string& path, const std::string& field,
                                           const nlohmann::json& value) {
    // Changes the asset in the live world alone, without touching the document or the undo
    // history, so the next rebuild drops it; SetAssetField makes a change last. Returns the reason
    // when refused.
    auto it = m_assets.find(path);
    const TypeInfo* type = it == m_assets.end()
                               ? nullptr
                               : TypeRegistry::Global().Find(it->second.doc.value("type", ""));
    if (!type) return path + " is not open";
    auto& assets = m_live->Service<AssetDatabase>();
    return FieldEditor::ApplyToAsset(assets.LoadAsset(path, *type), field, value, &assets);
}

std::vector<FieldView> EditSession::AssetFields(const std::string& path) {
    std::vector<FieldView> out;
    auto it = m_assets.find(path);
    if (it == m_assets.end()) return out;
    const TypeInfo* type = TypeRegistry::Global().Find(it->second.doc.value("type", ""));
    if (!type) return out;
    Asset& asset = m_live->Service<AssetDatabase>().LoadAsset(path, *type);
    WriteContext ctx;
    ctx.objectId = [](const SceneObject& o) { return o.name(); };
    for (const FieldInfo& f : type->fields)
        out.push_back(FieldEditor::ViewOf(f, static_cast<const void*>(&asset), ctx));
    return out;
}

bool EditSession::SetAssetField(const std::string& path, const std::string& field,
                                const nlohmann::json& value) {
    // Opening the asset here also makes it the selected one.
    if (!m_assets.count(path) && !SelectAsset(path)) return false;
    auto assets = m_assets;
    AssetFile& file = assets[path];
    const TypeInfo* type = TypeRegistry::Global().Find(file.doc.value("type", ""));
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) return Refuse("no field \"" + field + "\" in " + path);
    if (f->readOnly) return Refuse("\"" + field + "\" of " + type->name + " is read-only");
    Json v = Json::parse(value.dump());
    ToFileNumbers(v);
    // operator[] adds "fields" and the field when the file leaves them out, so the old value may
    // be null. This happens in the copy of the assets, and m_assets stays as it is until Apply
    // takes the copy.
    Json& slot = file.doc["fields"][field];
    slot = InNotationOf(slot, std::move(v));
    return Apply("Set " + path + " " + field, m_doc, std::move(assets));
}

// Lists -----------------------------------------------------------------------------------------

void EditSession::RefreshLists() {
    // Lists what is on disk. A missing folder sets ec, which skips its loop and leaves that list
    // empty.
    m_templates.clear();
    m_assetClasses.clear();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_root / "templates", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            m_templates.push_back(std::filesystem::relative(it->path(), m_root).generic_string());
    }
    std::sort(m_templates.begin(), m_templates.end());
    for (auto it = std::filesystem::recursive_directory_iterator(m_root / "data", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const auto text = ReadText(it->path());
        // Parsed without exceptions: a broken or unreadable file gives a value that is not an
        // object and is passed over, so that it does not stop the listing.
        const nlohmann::json doc = nlohmann::json::parse(text ? *text : "", nullptr, false);
        if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) continue;
        // Paths are kept relative to the root and with forward slashes, the form in which asset
        // files and m_assets name them.
        m_assetClasses[std::filesystem::relative(it->path(), m_root).generic_string()] =
            doc["type"].get<std::string>();
    }
}

std::vector<std::string> EditSession::Assets(const TypeInfo* type) const {
    std::vector<std::string> out;
    for (const auto& [path, typeName] : m_assetClasses) {
        // Open assets are left to the second loop, which goes by their documents in memory. This
        // keeps a path from being listed twice and brings in assets not saved yet. A null type
        // lists all classes.
        if (!m_assets.count(path) && (!type || typeName == type->name)) out.push_back(path);
    }
    for (const auto& [path, file] : m_assets) {
        if (!type || file.doc.value("type", "") == type->name) out.push_back(path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// History and files -------------------------------------------------------------------------------

std::string EditSession::UndoLabel() const {
    return m_undo.empty() ? "" : m_undo.back().label;
}

std::string EditSession::RedoLabel() const {
    return m_redo.empty() ? "" : m_redo.back().label;
}

bool EditSession::Undo() {
    return Step(m_undo, m_redo);
}

bool EditSession::Redo() {
    return Step(m_redo, m_undo);
}

// Takes the newest step of one stack and puts the present state on the other under the same label,
// so undo and redo are the same move in opposite directions. An empty stack gives false without a
// message.
bool EditSession::Step(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    if (from.empty()) return false;
    Snapshot step = std::move(from.back());
    from.pop_back();
    to.push_back({step.label, m_doc, m_assets, m_selection, m_selectedAsset});
    m_doc = std::move(step.doc);
    m_assets = std::move(step.assets);
    m_selection = std::move(step.selection);
    m_selectedAsset = std::move(step.selectedAsset);
    Rebuild();
    m_error.clear();
    return true;
}

bool EditSession::Dirty() const {
    // Compares texts rather than counting edits, so undoing back to the saved state makes the
    // session clean again.
    if (SceneText() != m_savedText) return true;
    for (const auto& [path, file] : m_assets) {
        auto saved = m_savedAssets.find(path);
        if (saved == m_savedAssets.end() || saved->second != file.Text()) return true;
    }
    return false;
}

// Loads, with the template as edited, each build scene that mentions it, and returns one message
// for each that fails. A scene listed in two builds is tried for both. For a session on a scene
// the list is empty.
std::vector<std::string> EditSession::ScenesThatWouldBreak() const {
    std::vector<std::string> out;
    if (!m_editsTemplate) return out;
    // The templates that place this one, directly or through others, found by their paths.
    std::map<std::string, std::string> texts;
    for (const std::string& path : m_templates) {
        if (auto text = ReadText(m_root / path)) texts[path] = std::move(*text);
    }
    std::set<std::string> users{m_scenePath};
    // Repeats until a pass adds nothing, as a user may be looked at too early. If b places the
    // edited template and a places b, the first pass goes past a and then adds b; the second adds
    // a.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, text] : texts) {
            if (users.count(path)) continue;
            for (const std::string& user : users) {
                // The quotes make the path match as a whole string. A set may grow during the loop
                // over it, but the break leaves it at once after the insert.
                if (text.find('"' + user + '"') == std::string::npos) continue;
                users.insert(path);
                grew = true;
                break;
            }
        }
    }
    World w;
    w.SetEditMode(true);
    w.log().ToNothing();
    auto& assets = w.Service<AssetDatabase>();
    assets.SetRoot(m_root);
    const std::string templateText = SceneText();
    assets.SetOverlay([this, &templateText](const std::string& path) -> std::optional<std::string> {
        // Gives the template as its file would hold it, unlike Overlay, which wraps it as a scene:
        // here it is loaded through the scenes that place it.
        if (path == m_scenePath) return templateText;
        if (auto it = m_assets.find(path); it != m_assets.end()) return it->second.Text();
        return std::nullopt;
    });
    for (const std::string& id : BuildList::Available(assets)) {
        std::optional<BuildList> build;
        try {
            build = BuildList::Load(assets, id);
        } catch (const std::exception&) {
            continue; // validate's to report; it does not depend on the template
        }
        for (std::size_t i = 0; i < build->scenes.size(); ++i) {
            const auto& entry = build->scenes[i];
            const auto text = ReadText(m_root / entry.path);
            if (!text || std::none_of(users.begin(), users.end(), [&](const std::string& u) {
                    return text->find('"' + u + '"') != std::string::npos;
                }))
                continue;
            Scene& scene = w.CreateScene(entry.name);
            try {
                assets.LoadSceneFile(entry.path, scene, false);
            } catch (const std::exception& e) {
                out.push_back(BuildList::EntryPlace(id, static_cast<int>(i)) + ": " + e.what());
            }
            // Also done after a failed load, so that scenes do not pile up in the one world used
            // for them all.
            w.UnloadScene(scene);
        }
    }
    return out;
}

// Writes the scene or template first, then the open assets that differ from their saved text. With
// anyway true, a template is saved without trying the scenes that place it.
bool EditSession::Save(bool anyway) {
    const std::string text = SceneText();
    m_brokenScenes.clear();
    if (m_editsTemplate && text != m_savedText && !anyway) {
        m_brokenScenes = ScenesThatWouldBreak();
        if (!m_brokenScenes.empty())
            return Refuse("saving " + m_scenePath + " would break " +
                          std::to_string(m_brokenScenes.size()) + " scene" +
                          (m_brokenScenes.size() == 1 ? "" : "s") + ": " + m_brokenScenes.front());
    }
    if (text != m_savedText) {
        if (std::string why = WriteText(m_root / m_scenePath, text); !why.empty())
            return Refuse(why);
        // The saved state is noted right after each file is written. If a later one fails, those
        // already written count as saved and the next try goes on with the rest.
        m_savedText = text;
        if (m_editsTemplate) {
            // The new text and the document it stands for must change together, since SceneText
            // returns the one when the object equals the other.
            m_templateDoc = m_doc["objects"][0];
            m_templateText = text;
        }
    }
    for (auto& [path, file] : m_assets) {
        const std::string t = file.Text();
        auto saved = m_savedAssets.find(path);
        if (saved != m_savedAssets.end() && saved->second == t) continue;
        if (std::string why = WriteText(m_root / path, t); !why.empty()) return Refuse(why);
        m_savedAssets[path] = t;
        file.readDoc = file.doc;
        file.readText = t;
    }
    RefreshLists();
    m_error.clear();
    return true;
}

namespace {

std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The object of o's tree holding a level sequencer, or nullptr.
const SceneObject* LevelSequencerIn(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->type() && c->type()->name == "LevelManager") return &o;
    }
    for (const SceneObject* c : o.children()) {
        if (const SceneObject* found = LevelSequencerIn(*c)) return found;
    }
    return nullptr;
}

} // namespace

// Proposes a name that neither the build list nor a file in the scene's folder uses. If the build
// file cannot be read, the folder alone decides.
std::string EditSession::NextLevelName() const {
    const std::string path = "builds/" + m_game + ".json";
    const auto text = ReadText(m_root / path);
    std::vector<std::string> names;
    const nlohmann::json build = nlohmann::json::parse(text ? *text : "", nullptr, false);
    if (build.is_object() && build.contains("scenes") && build["scenes"].is_array()) {
        for (const auto& e : build["scenes"]) {
            if (e.is_string()) names.push_back(StemOf(e.get<std::string>()));
            if (e.is_object()) names.push_back(e.value("name", StemOf(e.value("path", ""))));
        }
    }
    const std::string folder = std::filesystem::path(m_scenePath).parent_path().generic_string();
    auto free = [&](const std::string& n) {
        std::error_code ec;
        return std::find(names.begin(), names.end(), n) == names.end() &&
               !std::filesystem::exists(m_root / folder / (n + ".json"), ec);
    };
    // Counts up a number at the end: "Level 3" splits into "Level " and 3 and proposes "Level 4",
    // or the next free number. A name without one, such as "Arena", gives "Arena 2".
    std::size_t digits = m_sceneName.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(m_sceneName[digits - 1])))
        --digits;
    const std::string stem = m_sceneName.substr(0, digits);
    int n = digits < m_sceneName.size() ? std::stoi(m_sceneName.substr(digits)) + 1 : 2;
    const std::string gap = digits < m_sceneName.size() ? "" : " ";
    while (!free(stem + gap + std::to_string(n)))
        ++n;
    return stem + gap + std::to_string(n);
}

// Writes the document as it stands to a new file beside the current scene, enters it in the build
// and goes on editing there. The checks come before the first write, so a refusal by them leaves
// the disk as it was.
bool EditSession::SaveAsNewLevel(const std::string& name) {
    m_saveWarning.clear();
    if (m_editsTemplate) return Refuse("a template is not a level of a build");
    // Without separators or a leading dot, the new file stays in the scene's folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == ".." || name.front() == '.')
        return Refuse("\"" + name + "\": a level's name is a plain file name");
    const std::string buildPath = "builds/" + m_game + ".json";
    const auto buildText = ReadText(m_root / buildPath);
    if (!buildText) return Refuse(buildPath + ": cannot open the file");
    Json build;
    try {
        build = ParseOrderedJsonDocument(*buildText, buildPath);
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
    if (!build.contains("scenes") || !build["scenes"].is_array())
        return Refuse(buildPath + ": /scenes: not a list");
    const std::string folder = std::filesystem::path(m_scenePath).parent_path().generic_string();
    const std::string path = folder + "/" + name + ".json";
    std::error_code ec;
    if (std::filesystem::exists(m_root / path, ec))
        return Refuse(path + ": a file of that name exists already");
    for (const auto& e : build["scenes"]) {
        const std::string other = e.is_string()   ? StemOf(e.get<std::string>())
                                  : e.is_object() ? e.value("name", StemOf(e.value("path", "")))
                                                  : "";
        if (other == name) return Refuse(buildPath + ": the build has a scene \"" + name + "\"");
    }
    // The build list gains the new level after this scene, written as the file writes the others.
    Json& scenes = build["scenes"];
    // Scene 2 of 5 puts the new level at index 3. The limit matters when the build file, read anew
    // here, has become shorter since the session was opened.
    const std::size_t at = std::min(static_cast<std::size_t>(m_sceneIndex) + 1, scenes.size());
    // Follows the form of the entry before it: an object with name and path, or just the path.
    const bool named = at > 0 && scenes[at - 1].is_object();
    scenes.insert(scenes.begin() + static_cast<std::ptrdiff_t>(at),
                  named ? Json{{"name", name}, {"path", path}} : Json(path));
    const std::string text = SceneText();
    if (std::string why = WriteText(m_root / path, text); !why.empty()) return Refuse(why);
    const std::string newBuild = WriteJsonDocument(build, DetectJsonLayout(*buildText));
    if (std::string why = WriteText(m_root / buildPath, newBuild); !why.empty()) {
        // A level file that no build lists would block the same name on the next try, so it is
        // taken away again.
        std::filesystem::remove(m_root / path, ec);
        return Refuse(why);
    }
    // The edit goes on in the copy; the scene's own file keeps what was saved of it.
    m_scenePath = path;
    m_sceneName = name;
    m_sceneIndex = static_cast<int>(at);
    // The scene's text is on disk already, so the Save that follows writes just the changed data
    // assets.
    m_savedText = text;
    if (!Save()) return false;
    // The live world still carries the old name, path and build index; LoadWorld gives it the new
    // ones.
    Rebuild();
    for (const SceneObject* r : scene().roots()) {
        // This is advice only: the level has been saved and the result is still true.
        if (const SceneObject* holder = LevelSequencerIn(*r))
            m_saveWarning = name +
                            " holds a LevelManager, as the first scene of the build does: "
                            "two level sequencers open the saved level's scene instead of this "
                            "one; delete \"" +
                            ObjectPath(*holder).substr(ObjectPath(*holder).find(':') + 1) +
                            "\" from " + name +
                            " unless it is to "
                            "be the build's first scene";
    }
    return true;
}

// Opens a separate session that plays the scene with its unsaved edits. Returns null with error
// filled on failure; a template is refused, as it is not a scene of a build.
std::unique_ptr<Session> EditSession::StartPlay(const Options& base, std::string& error) const {
    if (m_editsTemplate) {
        error = "a template plays in a scene that places it";
        return nullptr;
    }
    Options o = base;
    // Cleared so that the session opens without a game: the overlay must be in place before
    // OpenBuild reads the first scene file.
    o.game.clear();
    o.scene.clear();
    o.prefs = ":memory:";
    o.assets = m_root.string();
    int code = 0;
    auto session = Session::Open(o, error, code);
    if (!session) return nullptr;
    // The played world reads the files as they are now; later edits do not reach it.
    std::map<std::string, std::string> texts{{m_scenePath, SceneText()}};
    for (const auto& [path, file] : m_assets)
        texts[path] = file.Text();
    session->world().Service<AssetDatabase>().SetOverlay(
        [texts = std::move(texts)](const std::string& path) -> std::optional<std::string> {
            auto it = texts.find(path);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
    try {
        session->OpenBuild(m_game, std::to_string(m_sceneIndex));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return session;
}

} // namespace pa::app
