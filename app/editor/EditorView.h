#pragma once

#include "app/editor/EditSession.h"
#include "app/editor/EditorCamera.h"
#include "app/editor/FieldEditor.h"
#include "app/editor/HandleDrag.h"
#include "engine/input/InputEvent.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace pa {
class Component;
class SceneObject;
} // namespace pa

namespace pa::app {

/// The level editor's window (Dear ImGui) over an EditSession: the menu bar, the scene tree, the
/// inspector, the status line, and in the scene view the free camera, picking and the move /
/// rotate / scale handle. It holds no scene state of its own: every change goes to the session,
/// after the ImGui frame that asked for it, so no widget outlives the world it showed.
class EditorView {
public:
    using HandleMode = app::HandleMode;

    explicit EditorView(EditSession& session);

    /// Places the camera where the scene's main camera stands.
    void FrameScene();
    /// A scene-view event that no tool window took: camera drags, the wheel, picking, the
    /// handle, shortcuts. typing: a text field has the keyboard.
    void HandleEvent(const InputEvent& event, bool typing, int width, int height);
    /// Draws the panels and the handle; only inside an ImGui frame. Runs the change asked for
    /// once every window is drawn.
    void Draw(int width, int height);

    /// Opens the scene tree down to the selection on the next frame and scrolls to it.
    void RevealSelection() { m_reveal = true; }
    /// The camera the scene view is drawn from.
    const EditorCamera& camera() const { return m_camera; }
    /// True once the player asked to play (F5 or the button); cleared by the caller.
    bool TakePlayRequest();
    /// Quits at once when everything is saved; else asks whether to save first.
    void AskToQuit();
    /// True once quitting was asked for and nothing unsaved stands in the way.
    bool quitRequested() const { return m_quit; }

    /// The view edits a template opened from the session at path: File offers to go back to it.
    void SetBackTo(const std::string& path) { m_backTo = path; }
    /// Goes back at once when everything is saved; else asks whether to save first.
    void AskToGoBack();
    /// The template asked to be opened for editing ("" for none); cleared by the call.
    std::string TakeTemplateRequest();
    /// True once going back was asked for and nothing unsaved stands in the way; cleared.
    bool TakeBackRequest();
    /// A message for the status line that no session holds (a template that did not open).
    void Say(const std::string& message) { m_notice = message; }

private:
    void DrawMenuBar();
    void DrawCreateMenu();
    void DrawTemplateMenu(SceneObject* parent);
    /// The template files matching the search field above them; chosen(path) on a click.
    void DrawTemplateList(std::string& search,
                          const std::function<void(const std::string&)>& chosen);
    void DrawTree();
    void DrawNode(SceneObject& o);
    void DrawNodeMenu(SceneObject& o);
    /// The world point a new object is placed at: where the view looks.
    Vec3 ViewPoint() const;
    void DrawInspector();
    void DrawObject(SceneObject& o);
    void DrawComponent(SceneObject& o, std::size_t k);
    void DrawAsset(const std::string& path);
    void DrawPicture(SceneObject& o, std::size_t k, const FieldView& f);
    void DrawNewAssetForm();
    /// One field's widget; set(v, final) applies a value: final false while a drag goes on.
    void DrawField(const FieldView& f, const std::function<void(const nlohmann::json&, bool)>& set);
    void DrawStatus(int width, int height);
    /// How a change to the selection is named: the object's name, or "3 objects".
    std::string SelectionName(const SceneObject& first);
    /// Saves; a template save that would break scenes asks whether to save anyway.
    bool Save();
    void DrawPopups();
    void DrawHandle(int width, int height);
    /// Runs f after the frame's windows are drawn (the first change asked for wins).
    void Later(std::function<void()> f);
    void Shortcut(Key key);
    /// o's place in the tree as child indices from its root ("2/0/"): a dragged object travels
    /// as it, since the world may be rebuilt before the drop.
    std::string PathKeyOf(const SceneObject& o);
    /// The object at a place written by PathKeyOf, or nullptr.
    SceneObject* ByPathKey(const std::string& key);
    /// Handle axis i of o in world space: the parent's axes for moving (local position moves
    /// along them), the object's own for turning and scaling.
    Vec3 HandleAxis(const SceneObject& o, int i) const;
    /// The handle axis (0..2) under a screen point, or -1.
    int AxisUnder(const Vec2& p, int width, int height) const;

    EditSession& m_session;
    EditorCamera m_camera;
    HandleMode m_mode = HandleMode::Move;
    std::function<void()> m_later;
    bool m_play = false;
    bool m_quit = false;
    bool m_control = false;
    bool m_reveal = false; // the tree opens down to the selection picked in the view
    std::string m_templateSearch;
    std::set<const SceneObject*> m_inSelection; // this frame's selection, for the tree

    // Pointer in the scene view.
    Vec2 m_pointer{0.0f};
    int m_orbitButton = -1; // mouse button dragging the camera (1 orbit, 2 pan)
    int m_dragAxis = -1;    // handle axis being dragged
    bool m_dragMoved = false;
    std::vector<DragStart> m_dragStarts; // every selected object's, when the handle drag began
    float m_dragAmount = 0.0f;           // units dragged along the axis since

    // Popups and text being typed.
    std::string m_renameBuffer;
    bool m_openRename = false;
    EditSession::NewAsset m_newAsset; // the creation form being filled in
    bool m_openNewAsset = false;
    bool m_newAssetTried = false; // Create was pressed: a refusal shows why
    bool m_newAssetMade = false;  // the asset was written: the form closes
    std::string m_jsonField;
    std::string m_jsonBuffer;
    std::function<void(const nlohmann::json&, bool)> m_jsonSet;
    bool m_openJson = false;
    bool m_openQuit = false;
    bool m_openBreaks = false;
    bool m_leavingBack = false; // the unsaved-changes dialog is about going back, not quitting
    std::string m_backTo;
    bool m_back = false;
    std::string m_openTemplate;
    std::string m_notice;
    std::string m_editSearch; // the search field of File -> "Edit a template"
    std::string m_paintKind;  // the brick kind the picture grid paints with
    std::string m_newLevelName;
    bool m_openNewLevel = false;
};

} // namespace pa::app
