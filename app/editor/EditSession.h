#pragma once

#include "app/editor/FieldEditor.h"
#include "app/editor/SceneNodes.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Math.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pa {
class Component;
class Scene;
class SceneObject;
class World;
struct TypeInfo;
} // namespace pa

namespace pa::app {

class DocumentPatch;
class Session;
struct Options;

/// One scene being edited: its file as a document (the truth that is saved), a world loaded
/// from it in edit mode (no Awake, Start or Update, no physics step, no routine: it is never
/// stepped), the selection, the data assets touched, and undo and redo of every change.
///
/// Every change is made to the edited world (a field, a name, a placement, a command) or to the
/// document (reparent, duplicate, delete, add), then written into the document, which is loaded
/// again: what the editor shows is always what the game will load. A change the loader refuses
/// is undone at once and its message kept in lastError().
class EditSession {
public:
    /// Opens scene (name or build index, "" for index 0) of build game from the assets folder;
    /// nullptr and a message naming the file and the problem when it cannot be loaded. exitCode
    /// (when given) becomes the program's code for the failure: 2 for a game or scene that does
    /// not exist, 1 for one that does not load.
    static std::unique_ptr<EditSession> Open(const std::filesystem::path& assetsRoot,
                                             const std::string& game, const std::string& scene,
                                             std::string& error, int* exitCode = nullptr);
    /// Opens the template file at path (under templates/) for editing as a scene of its one
    /// object; saving writes the template in its own format. Play and "Save as new level" are
    /// for scenes and refused.
    static std::unique_ptr<EditSession> OpenTemplate(const std::filesystem::path& assetsRoot,
                                                     const std::string& path, std::string& error,
                                                     int* exitCode = nullptr);
    /// True when the session edits a template rather than a scene.
    bool editsTemplate() const { return m_editsTemplate; }
    /// The assets folder the session reads and writes.
    const std::filesystem::path& assetsRoot() const { return m_root; }
    /// Loads the world again from the current document and the files on disk (a template it
    /// places was saved meanwhile); unsaved changes and the history stay. False with a message
    /// when the document no longer loads: the world then stays as it was.
    bool Reload();
    ~EditSession();

    /// The world loaded from the current document; replaced after every change.
    World& world() { return *m_live; }
    /// The edited scene of world().
    Scene& scene();
    /// The scene file's asset path ("scenes/prototypes/Ground.json").
    const std::string& scenePath() const { return m_scenePath; }
    /// The build and scene the session opened (for play).
    const std::string& game() const { return m_game; }
    int sceneIndex() const { return m_sceneIndex; }
    /// The current document of the scene file.
    const nlohmann::ordered_json& document() const { return m_doc; }
    /// The text a save would write for the scene.
    std::string SceneText() const;
    /// The message of the last refused change or failed save ("" after a success).
    const std::string& lastError() const { return m_error; }

    // Selection ---------------------------------------------------------------------------
    /// The selected object of world(), or nullptr.
    SceneObject* selected();
    /// Selects o (an object of world()) or nothing.
    void Select(SceneObject* o);
    /// Adds o to the selection, or takes it out when it is there already (not the first one).
    void ToggleInSelection(SceneObject& o);
    /// Every selected object, the first (the one the inspector shows) first.
    std::vector<SceneObject*> selection();
    /// Sets field on the first component of className of every selected object that has one, as
    /// one undoable step; false with a message when one refuses (then nothing changes).
    bool SetFieldOnSelection(const std::string& className, const std::string& field,
                             const nlohmann::json& value);
    /// The data asset shown in the inspector ("" for none).
    const std::string& selectedAsset() const { return m_selectedAsset; }
    /// Shows a data asset (loading its file) in the inspector; false with a message when it
    /// cannot be loaded.
    bool SelectAsset(const std::string& path);

    // Changes to the edited world, then written into the document -------------------------
    /// Sets field of component index k of o to value (as files hold it; references by
    /// ObjectPath); false with a message when refused.
    bool SetField(SceneObject& o, std::size_t k, const std::string& field,
                  const nlohmann::json& value);
    /// Renames o.
    bool Rename(SceneObject& o, const std::string& name);
    /// Sets o's local placement (Euler degrees).
    bool SetPlacement(SceneObject& o, const Vec3& position, const Vec3& eulerDegrees,
                      const Vec3& scale);
    /// Switches o on or off.
    bool SetActive(SceneObject& o, bool active);
    /// Switches component k of o.
    bool SetEnabled(SceneObject& o, std::size_t k, bool enabled);
    /// The fields of component k of o that the scene sets over o's template (none when o is not
    /// of a template instance or the component is the scene's own).
    std::vector<std::string> OverriddenFields(const SceneObject& o, std::size_t k) const;
    /// Drops the scene's value of field of component k of o: the template's holds again.
    bool RevertToTemplate(const SceneObject& o, std::size_t k, const std::string& field);
    /// Runs the editor command called name of component k of o (its context menu).
    bool RunCommand(SceneObject& o, std::size_t k, const std::string& name);
    /// Writes the edited world's changes into the document as one undoable step called label
    /// (after changing world() directly, as the move handle does while dragging).
    bool Commit(const std::string& label);
    /// Drops changes made to world() since the last commit.
    void Revert();

    // Changes to the document --------------------------------------------------------------
    /// Moves o under parent (nullptr: a root) at child position index (-1: last); it stays where
    /// it stands in the world (its local placement is written for the new parent).
    bool Reparent(SceneObject& o, SceneObject* parent, int index = -1);
    /// Copies o (with its children) beside it as "<name> (n)", ids dropped; selects the copy.
    bool Duplicate(SceneObject& o);
    /// Keeps o (with its children) for Paste; false when it comes from a template.
    bool Copy(const SceneObject& o);
    /// True once something was copied.
    bool CanPaste() const { return !m_clipboard.is_null(); }
    /// Adds what was copied under parent (nullptr: a root), named "<name> (n)" when its name is
    /// taken there, ids dropped; selects it.
    bool Paste(SceneObject* parent);
    /// Removes o and its children; an object that comes from a template is removed from its
    /// instance (the instance's override says so).
    bool Delete(SceneObject& o);
    /// Moves o to child position index among its siblings (the scene's objects among the scene's,
    /// a template's child among that template's other children, written as an override).
    bool MoveAmongSiblings(SceneObject& o, int index);
    /// Adds an instance of the template at path under parent (nullptr: a root), standing at the
    /// world point at when given (else at its template's place); selects it.
    bool AddFromTemplate(const std::string& path, SceneObject* parent, const Vec3* at = nullptr);

    // Data assets ---------------------------------------------------------------------------
    /// A data-asset class offered in a creation menu.
    struct CreateMenuEntry {
        std::string menu; ///< "Bricks/New Brick"
        const TypeInfo* type;
    };
    /// Every registered data-asset class with a creation menu, by menu path.
    static std::vector<CreateMenuEntry> CreateMenus();
    /// The form a creation menu opens: the new file's name and folder and the fields the class
    /// cannot load without, as files hold them.
    struct NewAsset {
        const TypeInfo* type = nullptr;
        std::string name;   ///< the file's name without ".json"; the menu's word ("New Brick")
        std::string folder; ///< where the class's other assets live ("data/brick")
        nlohmann::json fields = nlohmann::json::object();
        std::string Path() const { return folder + "/" + name + ".json"; }
    };
    /// A form for a new asset of entry's class, its fields at the class's defaults.
    NewAsset BeginNewAsset(const CreateMenuEntry& entry) const;
    /// The fields the form asks for (required ones and those a rule of the class is about),
    /// with the form's values.
    std::vector<FieldView> NewAssetFields(const NewAsset& form) const;
    /// Creates a data asset of class type at path (under data/, ending .json) with the class's
    /// defaults and fields over them, selects it; false with a message when the path is taken
    /// or not allowed, or the asset would not load (the loader's message, naming the field).
    bool CreateAsset(const TypeInfo& type, const std::string& path,
                     const nlohmann::json& fields = nlohmann::json::object());
    bool CreateAsset(const NewAsset& form) {
        return CreateAsset(*form.type, form.Path(), form.fields);
    }
    /// Sets a field of the data asset at path in the edited world only, while a drag goes on
    /// (SetAssetField makes it a change); "" or why it was refused.
    std::string PreviewAssetField(const std::string& path, const std::string& field,
                                  const nlohmann::json& value);
    /// The fields of the data asset at path with their values (empty when it cannot be loaded).
    std::vector<FieldView> AssetFields(const std::string& path);
    /// Sets a field of the data asset at path.
    bool SetAssetField(const std::string& path, const std::string& field,
                       const nlohmann::json& value);

    // Lists for the inspector ---------------------------------------------------------------
    /// Template files under templates/, sorted (as of the last RefreshLists).
    const std::vector<std::string>& Templates() const { return m_templates; }
    /// Data asset files under data/ whose class is type (any class when nullptr), sorted: the
    /// files as of the last RefreshLists and the assets this session created.
    std::vector<std::string> Assets(const TypeInfo* type) const;
    /// Reads the lists of template and data-asset files again (on open, save and create: the
    /// inspector draws from them every frame and must not walk the folders each time).
    void RefreshLists();

    // History and files ---------------------------------------------------------------------
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    /// The name of the step Undo would take back ("" when none).
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    /// Takes back the last change.
    bool Undo();
    /// Makes the last undone change again.
    bool Redo();
    /// True when a save would write something.
    bool Dirty() const;
    /// Writes the scene and every changed data asset to their files; false with a message. A
    /// template whose changes would break scenes that place it is written only when anyway is
    /// true: else nothing is written, lastError() says so and brokenScenes() lists them.
    bool Save(bool anyway = false);
    /// For a template: each scene of the builds that places it (itself or through other
    /// templates) and would not load with the template as it stands, as `arcade validate` says
    /// it ("builds/ID.json: /scenes/N: scenes/...json: /objects/...: problem").
    std::vector<std::string> ScenesThatWouldBreak() const;
    /// What the last refused template save found (empty after any other save or change).
    const std::vector<std::string>& brokenScenes() const { return m_brokenScenes; }

    /// A free name for a new level after this one: the scene's name with its number counted on
    /// ("Level3" -> "Level4", or the next free one), else the name with " 2".
    std::string NextLevelName() const;
    /// Saves the scene as it stands (unsaved edits included) as a new level called name, in a
    /// file of that name beside the scene's own, listed in the build right after this scene, and
    /// goes on editing the copy; the scene's own file keeps what was saved. Changed data assets
    /// are saved too. False with a message when the name is taken or not a plain file name.
    bool SaveAsNewLevel(const std::string& name);
    /// A warning about the last save as a new level ("" for none): the copy holds a second
    /// level sequencer, which would open the saved level's scene instead of the copy.
    const std::string& saveWarning() const { return m_saveWarning; }

    /// A session of the program playing the edited scene as it is now (unsaved changes
    /// included) with the preferences kept in memory; nullptr with a message on failure.
    std::unique_ptr<Session> StartPlay(const Options& base, std::string& error) const;

private:
    struct AssetFile {
        nlohmann::ordered_json doc;
        JsonLayout layout;
        // The file as read: an asset opened but not changed writes back byte for byte, whatever
        // layout the writer would choose.
        nlohmann::ordered_json readDoc;
        std::string readText;
        std::string Text() const {
            return !readText.empty() && doc == readDoc ? readText : WriteJsonDocument(doc, layout);
        }
    };
    struct Snapshot {
        std::string label;
        nlohmann::ordered_json doc;
        std::map<std::string, AssetFile> assets;
        std::vector<std::size_t> selection;
        std::string selectedAsset;
    };

    EditSession() = default;
    /// Loads the edit and base worlds from the current document; throws LoadError.
    void Rebuild();
    std::unique_ptr<World> LoadWorld(SceneNodeMap& nodes) const;
    /// Makes doc and assets current when they load; else restores and keeps the message.
    bool Apply(const std::string& label, nlohmann::ordered_json doc,
               std::map<std::string, AssetFile> assets);
    bool Refuse(const std::string& message);
    /// Takes the last snapshot of from back into the session, keeping the present one in to.
    bool Step(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
    std::optional<std::string> Overlay(const std::string& path) const;
    std::vector<std::size_t> PathOf(const SceneObject& o) const;
    SceneObject* Resolve(const std::vector<std::size_t>& path);
    const SceneNode* NodeOf(const SceneObject& o) const;
    /// The node of o in doc when it is described there itself (not inside a template).
    std::string OwnPointer(const SceneObject& o, const std::string& action);
    /// Delete for an object inside a template instance (n is its node).
    bool RemoveFromInstance(const SceneObject& o, const SceneNode& n);
    /// The pointer in doc of the list that new children of parent go to: its node's "children",
    /// or for an object inside a template instance the children of the instance's override for
    /// it (added to doc when there is none). skip: the children before them, from a template.
    /// "" with a message when parent is not of the edited scene.
    std::string ChildListOf(const SceneObject& parent, nlohmann::ordered_json& doc,
                            std::size_t& skip);
    /// Writes into node (o's) the local placement that keeps o where it stands once under parent.
    static void KeepWorldPlacement(nlohmann::ordered_json& node, const SceneObject& o,
                                   const SceneObject* parent);
    /// name, or when numbered or taken among parent's children "<name> (n)" with the first n free.
    std::string FreeName(const std::string& name, const SceneObject* parent, bool numbered);
    /// Selects the object described by the node at pointer of the current document.
    void SelectPointer(const std::string& pointer);

    std::filesystem::path m_root;
    std::string m_game;
    int m_sceneIndex = 0;
    std::string m_scenePath;
    std::string m_sceneName;
    nlohmann::ordered_json m_doc;
    JsonLayout m_layout;
    std::string m_savedText;
    std::map<std::string, AssetFile> m_assets;
    std::map<std::string, std::string> m_savedAssets; // path -> text on disk, when there is one

    std::unique_ptr<World> m_live;
    std::unique_ptr<World> m_base;
    SceneNodeMap m_liveNodes;
    SceneNodeMap m_baseNodes;

    std::vector<std::string> m_templates;
    std::map<std::string, std::string> m_assetClasses; // data file -> its "type", as last read

    std::vector<std::size_t> m_selection;
    std::vector<std::vector<std::size_t>> m_alsoSelected; // further selected objects
    std::string m_selectedAsset;
    std::string m_saveWarning;
    std::vector<std::string> m_brokenScenes;
    bool m_editsTemplate = false; // m_doc wraps the template's object as a scene's one object
    // The template as last read or saved: unchanged, it writes back as that text (template
    // files may hold short lists on one line, which the writer spreads over lines).
    nlohmann::ordered_json m_templateDoc;
    std::string m_templateText;
    nlohmann::ordered_json m_clipboard; // the copied object's node, ids dropped
    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
    std::string m_error;
};

} // namespace pa::app
