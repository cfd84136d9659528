/*
 * Shows one EditSession and turns pointer, keys and ImGui widgets into changes of it. HandleEvent
 * moves the camera, picks objects and drags the axis handle, while Draw lays out the menus, the
 * tree, the inspector, the dialogs and the handle over the scene. Panels pass document changes to
 * Later, which keeps one of them until the panels are drawn, because a change rebuilds the world
 * and the panels hold pointers into it. A drag shows in the world at once and reaches the document
 * on release. Quitting, going back, playing and opening a template are flags that the owner polls
 * between frames.
 */
#include "app/editor/EditorView.h"

#include "app/editor/EditSession.h"
#include "app/editor/PixelPicture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"
#include "engine/input/Camera.h"
#include "engine/visual/MeshRenderer.h"
#include "games/brick/BrickData.h"
#include "games/brick/BuildBtn.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <set>
#include <utility>

namespace pa::app {

namespace {
constexpr float kDragSpeed = 0.05f;
constexpr float kAngleSpeed = 0.5f;
constexpr float kHandlePixels = 80.0f;     // drawn length of a handle axis
constexpr float kHandleGrabPixels = 10.0f; // how near the pointer must be to grab one
constexpr int kSnapGridHalfCells = 8;      // snap grid cells drawn to each side of the object
const ImU32 kGridColor = IM_COL32(255, 255, 255, 150);
const ImU32 kGridFaintColor = IM_COL32(255, 255, 255, 60);
constexpr float kFarViewPoint = 200.0f; // beyond it a new object goes to the camera's target
constexpr const char* kObjectPayload = "PA_OBJECT_PATH";
const ImU32 kAxisColors[3] = {IM_COL32(230, 70, 70, 255), IM_COL32(90, 200, 90, 255),
                              IM_COL32(80, 130, 240, 255)};
const ImVec4 kErrorColor(1.0f, 0.45f, 0.45f, 1.0f);
const ImVec4 kWarningColor(1.0f, 0.8f, 0.3f, 1.0f);
const ImVec4 kOverrideColor(0.45f, 0.8f, 1.0f, 1.0f); // a field the scene sets over its template
const char* const kEraseKind = "\x01erase";           // the picture brush that removes places

float SpeedFor(const FieldView& f) {
    return DragSpeedFor(f, kDragSpeed);
}

// A list of file paths (or object paths) to pick one from; "(none)" clears the field.
void PathCombo(const char* label, const nlohmann::json& value,
               const std::vector<std::string>& choices,
               const std::function<void(const nlohmann::json&, bool)>& set) {
    // A value that is not text, such as null, shows as "(none)". Picking the path that is current
    // already calls nothing, so it makes no change.
    const std::string current = value.is_string() ? value.get<std::string>() : "(none)";
    if (!ImGui::BeginCombo(label, current.c_str())) return;
    if (ImGui::Selectable("(none)", value.is_null())) set(nullptr, true);
    for (const std::string& c : choices) {
        if (ImGui::Selectable(c.c_str(), c == current) && c != current) set(c, true);
    }
    ImGui::EndCombo();
}

void CollectPaths(const SceneObject& o, std::vector<std::string>& out) {
    out.push_back(ObjectPath(o));
    for (const SceneObject* c : o.children())
        CollectPaths(*c, out);
}

} // namespace

EditorView::EditorView(EditSession& session) : m_session(session) {
    FrameScene();
}

void EditorView::FrameScene() {
    // The first camera in depth-first order sets the starting view. A std::function is used
    // because the lambda calls itself.
    std::function<const Camera*(const SceneObject&)> find = [&](const SceneObject& o) {
        if (const Camera* c = o.GetComponent<Camera>()) return c;
        for (const SceneObject* child : o.children()) {
            if (const Camera* c = find(*child)) return c;
        }
        // The cast gives this return the same type as the others, which a lambda without a
        // declared return type needs.
        return static_cast<const Camera*>(nullptr);
    };
    for (const SceneObject* root : m_session.scene().roots()) {
        if (const Camera* c = find(*root)) {
            m_camera.LookFrom(c->transform().position(), c->transform().rotation());
            return;
        }
    }
    // Without a camera in the scene the view stands at (0, 6, -10) and looks along (0, -6, 10),
    // that is at the origin.
    m_camera.LookFrom(Vec3(0.0f, 6.0f, -10.0f), LookRotation(Vec3(0.0f, -6.0f, 10.0f)));
}

std::string EditorView::PathKeyOf(const SceneObject& o) {
    // Built from the object upwards, each index put in front: the second child of the third child
    // of the first root gives "0/2/1/". The key holds no pointer, so it can be kept while the
    // world is rebuilt. Each index ends with a slash, which ByPathKey relies on.
    std::string key;
    const SceneObject* at = &o;
    for (; at->parent(); at = at->parent())
        key = std::to_string(at->siblingIndex()) + "/" + key;
    const auto& roots = m_session.scene().roots();
    return std::to_string(std::find(roots.begin(), roots.end(), at) - roots.begin()) + "/" + key;
}

SceneObject* EditorView::ByPathKey(const std::string& key) {
    SceneObject* o = nullptr;
    // Undoes PathKeyOf: "0/2/1/" takes root 0, its child 2, then that one's child 1. An index past
    // the end of a list gives nullptr, as can happen when the tree changed during a drag, and an
    // empty key gives nullptr too.
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t slash = key.find('/', at);
        const std::size_t i = std::stoul(key.substr(at, slash - at));
        const auto& list = o ? o->children() : m_session.scene().roots();
        if (i >= list.size()) return nullptr;
        o = list[i];
        at = slash + 1;
    }
    return o;
}

// Leaves at once when nothing is unsaved; otherwise DrawPopups puts the question when it next
// runs. m_leavingBack tells the shared dialog which of the two flags its buttons set.
void EditorView::AskToQuit() {
    m_leavingBack = false;
    if (m_session.Dirty())
        m_openQuit = true;
    else
        m_quit = true;
}

void EditorView::AskToGoBack() {
    // Only a view opened from another one has somewhere to go back to; for the first one m_backTo
    // stays empty.
    if (m_backTo.empty()) return;
    m_leavingBack = true;
    if (m_session.Dirty())
        m_openQuit = true;
    else
        m_back = true;
}

std::string EditorView::SelectionName(const SceneObject& first) {
    const std::size_t n = m_session.selection().size();
    return n > 1 ? std::to_string(n) + " objects" : first.name();
}

// Returns true only when the session saved, which the leaving dialog uses to decide whether to
// leave.
bool EditorView::Save() {
    if (m_session.Save()) return true;
    // A template whose change breaks scenes that place it: the designer decides.
    if (!m_session.brokenScenes().empty()) m_openBreaks = true;
    return false;
}

// Reading the request clears it, so a loop that polls it again and again opens the template once.
std::string EditorView::TakeTemplateRequest() {
    return std::exchange(m_openTemplate, std::string());
}

bool EditorView::TakeBackRequest() {
    return std::exchange(m_back, false);
}

bool EditorView::TakePlayRequest() {
    const bool asked = m_play;
    m_play = false;
    return asked;
}

// Queues a change to run at the end of Draw. If two widgets ask in one frame, the first keeps its
// place and the second is dropped; the pointers it captured could be stale after the first change.
// The notice is cleared either way.
void EditorView::Later(std::function<void()> f) {
    m_notice.clear();
    if (!m_later) m_later = std::move(f);
}

// Scene view input -----------------------------------------------------------------------------

void EditorView::Shortcut(Key key) {
    // Called between frames, so changes are made directly and not through Later. A key matches at
    // most one of these tests, which matters because selected may be stale after a change.
    SceneObject* selected = m_session.selected();
    if (key == Key::F5) m_play = true;
    if (key == Key::Delete && selected) m_session.Delete(*selected);
    // F5 and Delete work alone; the keys below need Ctrl.
    if (!m_control) return;
    if (key == Key::Z) m_session.Undo();
    if (key == Key::Y) m_session.Redo();
    if (key == Key::S) Save();
    if (key == Key::D && selected) m_session.Duplicate(*selected);
}

void EditorView::HandleEvent(const InputEvent& e, bool typing, int width, int height) {
    using Kind = InputEvent::Kind;
    if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
        // Typing holds back the shortcuts but not the tracking of Ctrl, which snapping and
        // multiple selection also read.
        if (e.key == Key::Control) m_control = e.kind == Kind::KeyDown;
        if (e.kind == Kind::KeyDown && !typing) Shortcut(e.key);
        return;
    }
    const Vec2 p(e.x, e.y);
    if (e.kind == Kind::MouseMove) {
        const Vec2 delta = p - m_pointer;
        m_pointer = p;
        // Button 1 orbits and button 2 pans; after a release the value is -1, which matches
        // neither.
        if (m_orbitButton == 1) m_camera.Orbit(delta);
        if (m_orbitButton == 2) m_camera.Pan(delta, height);
        SceneObject* o = m_session.selected();
        if (m_dragAxis >= 0 && o) {
            const RenderView view = m_camera.View(Color(0.0f));
            const Vec3 worldAxis = HandleAxis(*o, m_dragAxis);
            const float amount =
                AxisDrag(view, o->transform().position(), worldAxis, delta, width, height);
            if (amount != 0.0f) m_dragMoved = true;
            // From the drag's start, so that Ctrl snaps the whole drag to steps. Every selected
            // object follows the handle.
            m_dragAmount += amount;
            const std::vector<SceneObject*> objects = m_session.selection();
            // placed[i] belongs to objects[i], because the starts were noted in selection order at
            // the press. The loop below checks both lengths in case they differ.
            const std::vector<Placement> placed =
                DraggedGroup(m_dragStarts, m_mode, m_dragAxis, m_dragAmount, m_control);
            for (std::size_t i = 0; i < objects.size() && i < placed.size(); ++i) {
                // Only the world moves here; the document hears of it from Commit at the release.
                Transform& t = objects[i]->transform();
                t.SetLocalPosition(placed[i].position);
                t.SetLocalRotation(placed[i].rotation);
                t.SetLocalScale(placed[i].scale);
            }
        }
        return;
    }
    if (e.kind == Kind::MouseDown) {
        m_pointer = p;
        if (e.button != 0) {
            m_orbitButton = e.button;
            return;
        }
        m_dragAxis = AxisUnder(p, width, height);
        m_dragMoved = false;
        m_dragAmount = 0.0f;
        m_dragStarts.clear();
        if (m_dragAxis >= 0) {
            // Each object's local placement is noted together with its parent's matrix, the
            // identity for a root, so that one movement of the handle can be worked out in each
            // object's own parent space.
            for (const SceneObject* o : m_session.selection()) {
                const Transform& t = o->transform();
                m_dragStarts.push_back(
                    {{t.localPosition(), t.localRotation(), t.localScale()},
                     o->parent() ? o->parent()->transform().localToWorld() : Mat4(1.0f)});
            }
        }
        if (m_dragAxis < 0) {
            // No axis was grabbed, so the click selects what lies under the pointer, or nothing.
            // m_reveal makes the tree open and scroll to the hit.
            SceneObject* hit = PickObject(m_session.scene(), m_camera.ScreenRay(p, width, height));
            m_session.Select(hit);
            m_reveal = hit != nullptr;
        }
        return;
    }
    if (e.kind == Kind::MouseUp) {
        if (e.button != 0) {
            m_orbitButton = -1;
            return;
        }
        // A press on an axis without any movement commits nothing.
        if (m_dragAxis >= 0 && m_dragMoved) {
            if (SceneObject* o = m_session.selected()) {
                const char* verb = m_mode == HandleMode::Move     ? "Move "
                                   : m_mode == HandleMode::Rotate ? "Rotate "
                                                                  : "Scale ";
                m_session.Commit(verb + SelectionName(*o));
            }
        }
        m_dragAxis = -1;
    }
}

Vec3 EditorView::HandleAxis(const SceneObject& o, int i) const {
    // Moving runs along the parent's axes, because a position is local to the parent; a root uses
    // the world's axes. Turning and scaling use the object's own axes. Example: a child turned by
    // 90 degrees under an unturned parent still moves along the parent's x for axis 0.
    Vec3 axis(0.0f);
    axis[i] = 1.0f;
    if (m_mode != HandleMode::Move) return o.transform().rotation() * axis;
    return o.parent() ? o.parent()->transform().rotation() * axis : axis;
}

int EditorView::AxisUnder(const Vec2& p, int width, int height) const {
    SceneObject* o = const_cast<EditSession&>(m_session).selected();
    if (!o) return -1;
    const RenderView view = m_camera.View(Color(0.0f));
    const Vec3 origin = view.WorldToPixel(o->transform().position(), width, height);
    if (origin.z <= 0.0f) return -1;
    int best = -1;
    float bestDistance = kHandleGrabPixels;
    for (int i = 0; i < 3; ++i) {
        // Only the direction of the projected axis counts; its length is replaced by
        // kHandlePixels, as DrawHandle does, so the handle can be grabbed where it is drawn at any
        // distance.
        const Vec3 tip =
            view.WorldToPixel(o->transform().position() + HandleAxis(*o, i), width, height);
        Vec2 dir(tip.x - origin.x, tip.y - origin.y);
        // An axis that points straight at the camera projects to a point and has no direction to
        // normalise.
        if (glm::length(dir) < 1e-3f) continue;
        dir = glm::normalize(dir) * kHandlePixels;
        const Vec2 a(origin.x, origin.y);
        // t is the place along the handle nearest to p, 0 at the origin and 1 at the end. With the
        // origin at (100, 100) and the axis pointing right, p (140, 106) gives t 0.5 and a
        // distance of 6, within the 10 pixels. p (108, 100) gives t 0.1 and is refused: the first
        // 12 pixels, where the axes meet, belong to none.
        const float t = std::clamp(glm::dot(p - a, dir) / glm::dot(dir, dir), 0.0f, 1.0f);
        const float d = glm::length(p - (a + dir * t));
        if (t > 0.15f && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Panels -----------------------------------------------------------------------------------------

void EditorView::Draw(int width, int height) {
    ImGuiIO& io = ImGui::GetIO();
    // The wheel zooms only when ImGui does not want the mouse, as it does over a panel.
    if (!io.WantCaptureMouse && io.MouseWheel != 0.0f) m_camera.Zoom(io.MouseWheel);
    DrawMenuBar();
    const float top = ImGui::GetFrameHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // First use only: afterwards the windows stay where the user put them. The inspector stops 34
    // pixels above the bottom, which clears the 30-pixel status bar.
    ImGui::SetNextWindowPos(ImVec2(0.0f, top), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w * 0.26f, h * 0.55f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) DrawTree();
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(w * 0.62f, top), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w * 0.38f, h - top - 34.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) DrawInspector();
    ImGui::End();
    DrawStatus(width, height);
    DrawPopups();
    DrawHandle(width, height);
    // The panels are done, so their pointers may now go stale. m_later is emptied before f runs,
    // so a call to Later from inside f would wait for the next frame instead of being lost.
    if (m_later) {
        auto f = std::move(m_later);
        m_later = nullptr;
        f();
    }
}

void EditorView::DrawMenuBar() {
    if (!ImGui::BeginMainMenuBar()) return;
    // The lambdas below capture this pointer; they run at the end of this same Draw, before
    // another change can remove the object.
    SceneObject* selected = m_session.selected();
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("Save", "Ctrl+S", false, m_session.Dirty())) Later([this] { Save(); });
        if (ImGui::MenuItem("Save as new level...", nullptr, false, !m_session.editsTemplate())) {
            m_newLevelName = m_session.NextLevelName();
            m_openNewLevel = true;
        }
        ImGui::Separator();
        if (ImGui::BeginMenu("Edit a template")) {
            DrawTemplateList(m_editSearch,
                             [this](const std::string& path) { m_openTemplate = path; });
            ImGui::EndMenu();
        }
        if (!m_backTo.empty()) {
            const std::string back = "Back to " + m_backTo;
            if (ImGui::MenuItem(back.c_str())) AskToGoBack();
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Quit")) AskToQuit();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit")) {
        const std::string undo = "Undo " + m_session.UndoLabel();
        const std::string redo = "Redo " + m_session.RedoLabel();
        if (ImGui::MenuItem(undo.c_str(), "Ctrl+Z", false, m_session.CanUndo()))
            Later([this] { m_session.Undo(); });
        if (ImGui::MenuItem(redo.c_str(), "Ctrl+Y", false, m_session.CanRedo()))
            Later([this] { m_session.Redo(); });
        ImGui::Separator();
        if (ImGui::MenuItem("Copy", nullptr, false, selected != nullptr))
            Later([this, selected] { m_session.Copy(*selected); });
        // A selected root has no parent, so both it and an empty selection pass nullptr.
        if (ImGui::MenuItem("Paste beside the selection", nullptr, false, m_session.CanPaste()))
            Later([this, selected] { m_session.Paste(selected ? selected->parent() : nullptr); });
        if (ImGui::MenuItem("Duplicate", "Ctrl+D", false, selected != nullptr))
            Later([this, selected] { m_session.Duplicate(*selected); });
        if (ImGui::MenuItem("Delete", "Del", false, selected != nullptr))
            Later([this, selected] { m_session.Delete(*selected); });
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Add")) {
        DrawTemplateMenu(selected);
        ImGui::EndMenu();
    }
    DrawCreateMenu();
    ImGui::Separator();
    for (auto [mode, name] :
         {std::pair{HandleMode::Move, "Move"}, std::pair{HandleMode::Rotate, "Rotate"},
          std::pair{HandleMode::Scale, "Scale"}}) {
        if (ImGui::MenuItem(name, nullptr, m_mode == mode)) m_mode = mode;
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Play (F5)", nullptr, false, !m_session.editsTemplate())) m_play = true;
    ImGui::EndMainMenuBar();
}

void EditorView::DrawTemplateMenu(SceneObject* parent) {
    // A new object stands where the view looks.
    const Vec3 at = ViewPoint();
    DrawTemplateList(m_templateSearch, [this, parent, at](const std::string& path) {
        // at is copied into the lambda, so the pointer handed to AddFromTemplate is to that copy
        // and holds while the call runs.
        Later([this, path, parent, at] { m_session.AddFromTemplate(path, parent, &at); });
    });
}

void EditorView::DrawTemplateList(std::string& search,
                                  const std::function<void(const std::string&)>& chosen) {
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextWithHint("##search", "search", &search);
    auto lower = [](std::string t) {
        // tolower needs the value of an unsigned char; a negative char, which a byte of a UTF-8
        // name can be, would be undefined behaviour.
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    const std::string wanted = lower(search);
    for (const std::string& path : m_session.Templates()) {
        // Matches anywhere in the path, whatever the case: "bri" finds "Walls/BRICK". An empty
        // search shows all.
        if (!wanted.empty() && lower(path).find(wanted) == std::string::npos) continue;
        if (ImGui::MenuItem(path.c_str())) chosen(path);
    }
}

Vec3 EditorView::ViewPoint() const {
    // Where the line of sight meets the ground (y = 0) in front of the camera, else the point the
    // camera turns about.
    const RenderView v = m_camera.View(Color(0.0f));
    const Vec3 forward = v.rotation * kForward;
    // From (0, 6, -10) looking at the origin, forward.y is about -0.5145, so t is about 11.66 and
    // the point is the origin. A level or rising view gives no t at all, a camera below the ground
    // looking down gives a negative one, and one of kFarViewPoint or more is too far off; these
    // use the target.
    if (forward.y < -1e-3f) {
        const float t = -v.position.y / forward.y;
        if (t > 0.0f && t < kFarViewPoint) return v.position + forward * t;
    }
    return m_camera.target();
}

void EditorView::DrawCreateMenu() {
    if (!ImGui::BeginMenu("Create")) return;
    for (const auto& entry : EditSession::CreateMenus()) {
        // "Bricks/New Brick": submenus for every part but the last.
        std::vector<std::string> parts;
        // npos as the length takes the rest: "Bricks/New Brick" splits at 6 into "Bricks" and "New
        // Brick".
        for (std::size_t at = 0;;) {
            const std::size_t slash = entry.menu.find('/', at);
            parts.push_back(entry.menu.substr(at, slash == std::string::npos ? slash : slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        int opened = 0;
        bool visible = true;
        // Goes down one submenu for each part but the last and stops at the first closed one;
        // opened counts those begun, because EndMenu may follow only a BeginMenu that returned
        // true. Entries that share a submenu begin it again, which ImGui takes as adding to it.
        for (std::size_t i = 0; i + 1 < parts.size() && visible; ++i) {
            visible = ImGui::BeginMenu(parts[i].c_str());
            if (visible) ++opened;
        }
        if (visible && ImGui::MenuItem(parts.back().c_str())) {
            m_newAsset = m_session.BeginNewAsset(entry);
            m_openNewAsset = true;
        }
        for (int i = 0; i < opened; ++i)
            ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

void EditorView::DrawTree() {
    const std::vector<SceneObject*> selection = m_session.selection();
    // Gathered anew in each frame, because the pointers do not outlast a rebuild of the world.
    m_inSelection = std::set<const SceneObject*>(selection.begin(), selection.end());
    if (selection.size() > 1)
        ImGui::TextDisabled("%zu selected: a field edited changes on all", selection.size());
    const std::vector<SceneObject*> roots = m_session.scene().roots();
    for (SceneObject* root : roots)
        DrawNode(*root);
    // Dropping below the tree makes a root.
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x,
                        std::max(24.0f, ImGui::GetContentRegionAvail().y)));
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kObjectPayload)) {
            // The payload is bytes without a closing zero, so its size is given.
            const std::string key(static_cast<const char*>(p->Data),
                                  static_cast<std::size_t>(p->DataSize));
            Later([this, key] {
                if (SceneObject* o = ByPathKey(key)) m_session.Reparent(*o, nullptr);
            });
        }
        ImGui::EndDragDropTarget();
    }
    // Still about the empty space below the tree, the last item drawn: clicking it clears the
    // selection.
    if (ImGui::IsItemClicked()) Later([this] { m_session.Select(nullptr); });
}

void EditorView::DrawNode(SceneObject& o) {
    // Lines are told apart by name and place, not by the object's address: every change rebuilds
    // the world, and the tree keeps what was open.
    ImGui::PushID(o.name().c_str());
    ImGui::PushID(o.siblingIndex());
    SceneObject* selected = m_session.selected();
    // Opens the ancestors of an object selected elsewhere. They are drawn before it, so the walk
    // reaches the object in the same frame, scrolls to it and clears m_reveal.
    if (m_reveal && selected && selected != &o) {
        for (const SceneObject* a = selected->parent(); a; a = a->parent()) {
            if (a == &o) ImGui::SetNextItemOpen(true);
        }
    }
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_session.selected() == &o || m_inSelection.count(&o)) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const std::string label = o.templatePath().empty() ? o.name() : o.name() + "  [template]";
    // The name goes in as an argument, so a percent sign in it is not read as a format.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", label.c_str());
    if (m_reveal && selected == &o) {
        ImGui::SetScrollHereY();
        m_reveal = false;
    }
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // Ctrl+click adds to the selection: a field edited then changes on every selected object.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        // Reached only by clicks on the line itself; the arrow folds it without selecting.
        if (ImGui::GetIO().KeyCtrl || m_control)
            m_session.ToggleInSelection(o);
        else
            m_session.Select(&o);
    }
    // The dragged object travels as its path of child indices: the world may be rebuilt before
    // it is dropped.
    if (ImGui::BeginDragDropSource()) {
        const std::string key = PathKeyOf(o);
        ImGui::SetDragDropPayload(kObjectPayload, key.data(), key.size());
        ImGui::Text("%s", o.name().c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kObjectPayload)) {
            const std::string key(static_cast<const char*>(p->Data),
                                  static_cast<std::size_t>(p->DataSize));
            // A pointer serves for the target, because the drop and the change happen in one
            // frame; the dragged object was picked up in an earlier one.
            SceneObject* target = &o;
            Later([this, key, target] {
                if (SceneObject* dragged = ByPathKey(key)) m_session.Reparent(*dragged, target);
            });
        }
        ImGui::EndDragDropTarget();
    }
    DrawNodeMenu(o);
    if (open) {
        const std::vector<SceneObject*> children = o.children();
        for (SceneObject* child : children)
            DrawNode(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
    ImGui::PopID();
}

void EditorView::DrawNodeMenu(SceneObject& o) {
    if (!ImGui::BeginPopupContextItem("object menu")) return;
    SceneObject* target = &o;
    if (ImGui::MenuItem("Rename...")) {
        // The dialog renames the selected object, so the clicked one is selected first.
        m_session.Select(&o);
        m_renameBuffer = o.name();
        m_openRename = true;
    }
    if (ImGui::MenuItem("Duplicate")) Later([this, target] { m_session.Duplicate(*target); });
    if (ImGui::MenuItem("Copy")) Later([this, target] { m_session.Copy(*target); });
    if (ImGui::MenuItem("Paste here", nullptr, false, m_session.CanPaste()))
        Later([this, target] { m_session.Paste(target); });
    if (ImGui::MenuItem("Delete")) Later([this, target] { m_session.Delete(*target); });
    // Among three siblings, index 0 cannot move up, and index 2 cannot move down since 2 + 1 < 3
    // is false.
    const int index = o.siblingIndex();
    if (ImGui::MenuItem("Move up", nullptr, false, index > 0))
        Later([this, target, index] { m_session.MoveAmongSiblings(*target, index - 1); });
    const std::size_t siblings =
        o.parent() ? o.parent()->children().size() : m_session.scene().roots().size();
    if (ImGui::MenuItem("Move down", nullptr, false,
                        static_cast<std::size_t>(index) + 1 < siblings))
        Later([this, target, index] { m_session.MoveAmongSiblings(*target, index + 1); });
    if (o.parent() && ImGui::MenuItem("Move to the scene root"))
        Later([this, target] { m_session.Reparent(*target, nullptr); });
    if (!o.templatePath().empty()) {
        const std::string item = "Edit template " + o.templatePath();
        if (ImGui::MenuItem(item.c_str())) m_openTemplate = o.templatePath();
    }
    if (ImGui::BeginMenu("Add a template here")) {
        DrawTemplateMenu(target);
        ImGui::EndMenu();
    }
    ImGui::EndPopup();
}

void EditorView::DrawInspector() {
    // An open asset takes the panel, whatever object is selected.
    if (!m_session.selectedAsset().empty()) {
        DrawAsset(m_session.selectedAsset());
        return;
    }
    SceneObject* o = m_session.selected();
    if (!o) {
        ImGui::TextDisabled("Select an object in the scene tree or the view.");
        ImGui::TextDisabled("Right drag: orbit. Middle drag: pan. Wheel: zoom.");
        return;
    }
    DrawObject(*o);
}

void EditorView::DrawObject(SceneObject& o) {
    ImGui::PushID(&o);
    SceneObject* target = &o;
    // The field edits a copy and reports only on Enter, so a name is committed once and not at
    // each letter.
    std::string name = o.name();
    if (ImGui::InputText("name", &name, ImGuiInputTextFlags_EnterReturnsTrue))
        Later([this, target, name] { m_session.Rename(*target, name); });
    bool active = o.activeSelf();
    if (ImGui::Checkbox("active", &active))
        Later([this, target, active] { m_session.SetActive(*target, active); });
    ImGui::SameLine();
    ImGui::TextDisabled("layer %d", o.layer());
    if (!o.templatePath().empty()) ImGui::TextDisabled("template %s", o.templatePath().c_str());

    // Placement: the world follows the drag, the document the release. With several objects
    // selected, a coordinate edited is set on each of them, as a field is.
    Transform& t = o.transform();
    const Vec3 position = t.localPosition();
    const Vec3 euler = t.localEulerAngles();
    const Vec3 scale = t.localScale();
    const std::vector<SceneObject*> objects = m_session.selection();
    // Edits one vector on the whole selection. Only coordinates that differ from was are carried
    // over: with x dragged from 1 to 2, another object at (7, 8, 9) becomes (2, 8, 9) and keeps
    // its y and z. The commit follows when the widget is let go.
    auto edit = [&](const char* label, const Vec3& was, float speed, auto get, auto set) {
        Vec3 now = was;
        if (ImGui::DragFloat3(label, &now.x, speed)) {
            for (SceneObject* each : objects) {
                Vec3 v = each == &o ? now : get(each->transform());
                for (int i = 0; i < 3; ++i) {
                    if (now[i] != was[i]) v[i] = now[i];
                }
                set(each->transform(), v);
            }
        }
    };
    edit(
        "position", position, kDragSpeed, [](const Transform& x) { return x.localPosition(); },
        [](Transform& x, const Vec3& v) { x.SetLocalPosition(v); });
    // Must come right after edit, as it asks about the widget drawn last. A drag over many frames
    // thus gives one commit.
    if (ImGui::IsItemDeactivatedAfterEdit())
        Later([this, target] { m_session.Commit("Move " + SelectionName(*target)); });
    edit(
        "rotation", euler, kAngleSpeed, [](const Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, const Vec3& v) {
            // Objects whose angles would not change are skipped, so their rotation is not rebuilt
            // from angles.
            if (v != x.localEulerAngles()) x.SetLocalEulerAngles(v);
        });
    if (ImGui::IsItemDeactivatedAfterEdit())
        Later([this, target] { m_session.Commit("Rotate " + SelectionName(*target)); });
    edit(
        "scale", scale, kDragSpeed * 0.2f, [](const Transform& x) { return x.localScale(); },
        [](Transform& x, const Vec3& v) { x.SetLocalScale(v); });
    if (ImGui::IsItemDeactivatedAfterEdit())
        Later([this, target] { m_session.Commit("Scale " + SelectionName(*target)); });

    for (std::size_t k = 0; k < o.components().size(); ++k) {
        ImGui::Separator();
        DrawComponent(o, k);
    }
    ImGui::PopID();
}

void EditorView::DrawComponent(SceneObject& o, std::size_t k) {
    Component& c = *o.components()[k];
    // The index serves as id, so that two components with fields of the same name keep their
    // widgets apart.
    ImGui::PushID(static_cast<int>(k));
    SceneObject* target = &o;
    bool enabled = c.enabled();
    if (ImGui::Checkbox("##enabled", &enabled))
        Later([this, target, k, enabled] { m_session.SetEnabled(*target, k, enabled); });
    ImGui::SameLine();
    const TypeInfo* type = c.type();
    const bool open = ImGui::CollapsingHeader(type ? type->name.c_str() : "(unregistered)",
                                              ImGuiTreeNodeFlags_DefaultOpen |
                                                  ImGuiTreeNodeFlags_AllowItemOverlap);
    // The component's commands: its context menu (right click on the header, or the button).
    const bool hasCommands = type && !type->commands.empty();
    if (hasCommands) {
        ImGui::SameLine(ImGui::GetContentRegionMax().x - 24.0f);
        if (ImGui::SmallButton("...")) ImGui::OpenPopup("commands");
        ImGui::OpenPopupOnItemClick("commands", ImGuiPopupFlags_MouseButtonRight);
    }
    if (hasCommands && ImGui::BeginPopup("commands")) {
        for (const CommandInfo& command : type->commands) {
            const std::string name = command.name;
            if (ImGui::MenuItem(name.c_str()))
                Later([this, target, k, name] { m_session.RunCommand(*target, k, name); });
        }
        ImGui::EndPopup();
    }
    if (open) {
        std::string group;
        const std::vector<std::string> overridden = m_session.OverriddenFields(o, k);
        for (const FieldView& f : FieldEditor::Fields(c)) {
            // A heading is drawn when the group changes to a named one; fields of a group must
            // follow one another, or its heading is drawn twice.
            if (f.group != group && !f.group.empty()) {
                ImGui::Spacing();
                ImGui::TextDisabled("%s", f.group.c_str());
                ImGui::Separator();
            }
            group = f.group;
            if (type && type->name == "Brick.GMPixel" && f.name == "m_levelRows") {
                DrawPicture(o, k, f);
                continue;
            }
            Component* comp = &c;
            const std::string field = f.name;
            // A value the scene sets over its template is marked and can be reverted.
            const bool own =
                std::find(overridden.begin(), overridden.end(), f.name) != overridden.end();
            if (own) ImGui::PushStyleColor(ImGuiCol_Text, kOverrideColor);
            // While dragged, the value is set on this component alone. The final value goes to the
            // document: for a single object by component index, for several by class name, since
            // an index in one object need not be the same class in another.
            DrawField(f, [this, comp, target, k, field](const nlohmann::json& v, bool final) {
                if (!final) {
                    FieldEditor::Apply(*comp, field, v); // the world follows the drag
                    return;
                }
                const std::string className = comp->type() ? comp->type()->name : "";
                Later([this, target, k, field, v, className] {
                    if (m_session.selection().size() > 1)
                        m_session.SetFieldOnSelection(className, field, v);
                    else
                        m_session.SetField(*target, k, field, v);
                });
            });
            if (own) {
                ImGui::PopStyleColor();
                ImGui::SameLine();
                // Keeps the revert buttons apart, which all have the same label.
                ImGui::PushID(f.name.c_str());
                if (ImGui::SmallButton("revert"))
                    Later([this, target, k, field] {
                        m_session.RevertToTemplate(*target, k, field);
                    });
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("revert to template");
                ImGui::PopID();
            }
        }
    }
    ImGui::PopID();
}

namespace {

// The colour a brick kind shows: its opaque material's; grey when it cannot be read.
ImVec4 KindColour(World& world, const std::string& path) {
    try {
        // LoadAsset is asked for the BrickData type, which is what allows the cast. A kind that
        // fails to load or has no material falls through to grey, so one bad path does not stop
        // the panel.
        auto& kind = static_cast<Brick::BrickData&>(world.Service<AssetDatabase>().LoadAsset(
            path, TypeRegistry::Global().Of<Brick::BrickData>()));
        if (kind.Mat) {
            const Color c = kind.Mat->color();
            return ImVec4(c.r, c.g, c.b, 1.0f);
        }
    } catch (const std::exception&) {
    }
    return ImVec4(0.5f, 0.5f, 0.5f, 1.0f);
}

void CollectColourKinds(const SceneObject& o, std::vector<std::string>& out) {
    if (const auto* button = o.GetComponent<Brick::BuildBtn>()) {
        // A kind shared by several buttons is listed once, in the order first met.
        const Brick::BrickData* kind = button->data();
        if (kind && std::find(out.begin(), out.end(), kind->path()) == out.end())
            out.push_back(kind->path());
    }
    for (const SceneObject* c : o.children())
        CollectColourKinds(*c, out);
}

} // namespace

// The pixel wall's picture painted on a grid: choose a kind of the level (its colour buttons'
// and the picture's own), click cells; the row above the top adds a row.
void EditorView::DrawPicture(SceneObject& o, std::size_t k, const FieldView& f) {
    // The width lies in another field of the same component. It stays 0 when that field is missing
    // or is not an integer.
    int columns = 0;
    for (const FieldView& other : FieldEditor::Fields(*o.components()[k])) {
        if (other.name == "m_columns" && other.value.is_number_integer())
            columns = other.value.get<int>();
    }
    const PictureGrid grid = ReadPicture(f.value, columns);
    std::vector<std::string> kinds;
    for (const SceneObject* r : m_session.scene().roots())
        CollectColourKinds(*r, kinds);
    // Button kinds come first, then those that only the picture uses, so a painted kind can be
    // chosen even without a button.
    for (const std::string& used : grid.Kinds()) {
        if (std::find(kinds.begin(), kinds.end(), used) == kinds.end()) kinds.push_back(used);
    }
    if (m_paintKind.empty() && !kinds.empty()) m_paintKind = kinds.front();
    World& world = m_session.world();
    ImGui::TextDisabled("%s: %d rows, %d columns", f.name.c_str(), grid.rows, grid.columns);
    for (const std::string& kind : kinds) {
        ImGui::PushID(kind.c_str());
        // The part after the last slash; without a slash npos + 1 is 0 and the whole text is
        // taken.
        const std::string label = kind.substr(kind.rfind('/') + 1);
        // Kept in a variable because the button may change m_paintKind between the push and the
        // pop, which must match.
        const bool chosen = kind == m_paintKind;
        if (chosen) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 3.0f);
        if (ImGui::ColorButton(label.c_str(), KindColour(world, kind), 0, ImVec2(22, 22)))
            m_paintKind = kind;
        if (chosen) ImGui::PopStyleVar();
        ImGui::PopID();
        ImGui::SameLine();
    }
    if (ImGui::RadioButton("erase", m_paintKind == kEraseKind)) m_paintKind = kEraseKind;
    const ImVec2 cell(16.0f, 16.0f);
    SceneObject* target = &o;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
    // One more row and column than the picture: painting there makes the picture bigger.
    const std::string none;
    // From the top row down, so row 0 is at the bottom. A picture of 2 rows and 3 columns gives
    // rows 2, 1, 0 with columns 0 to 3, that is 12 cells of which 6 lie outside the picture.
    for (int r = grid.rows; r >= 0; --r) {
        for (int c = 0; c <= grid.columns; ++c) {
            // Row 2, column 3 has the id 2003; ids stay apart while the picture has fewer than
            // 1000 columns.
            ImGui::PushID(r * 1000 + c);
            const bool top = r == grid.rows || c == grid.columns;
            const std::string& kind = top ? none : grid.At(r, c);
            const ImVec4 colour = kind.empty() ? ImVec4(0.12f, 0.12f, 0.14f, top ? 0.4f : 1.0f)
                                               : KindColour(world, kind);
            if (ImGui::ColorButton("##cell", colour, ImGuiColorEditFlags_NoTooltip, cell)) {
                // Painting is done on a copy of the rows. Erasing paints an empty kind, and
                // nothing is queued when PaintPicture returns false.
                nlohmann::json rows = f.value;
                const std::string paint = m_paintKind == kEraseKind ? "" : m_paintKind;
                if (PaintPicture(rows, columns, r, c, paint)) {
                    Later([this, target, k, rows] {
                        m_session.SetField(*target, k, "m_levelRows", rows);
                    });
                }
            }
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("row %d, column %d%s%s", r, c, kind.empty() ? "" : ": ",
                                  kind.c_str());
            ImGui::PopID();
            if (c < grid.columns) ImGui::SameLine();
        }
    }
    ImGui::PopStyleVar();
}

void EditorView::DrawAsset(const std::string& path) {
    ImGui::Text("%s", path.c_str());
    ImGui::Separator();
    std::string group;
    for (const FieldView& f : m_session.AssetFields(path)) {
        if (f.group != group && !f.group.empty()) ImGui::TextDisabled("%s", f.group.c_str());
        group = f.group;
        // Copied for the lambdas, because a queued change runs after this loop and its fields are
        // gone.
        const std::string field = f.name;
        // The edited world follows the drag or the typing, the file the release.
        DrawField(f, [this, path, field](const nlohmann::json& v, bool final) {
            if (!final)
                m_session.PreviewAssetField(path, field, v);
            else
                Later([this, path, field, v] { m_session.SetAssetField(path, field, v); });
        });
    }
    if (ImGui::Button("Back to the scene")) Later([this] { m_session.Select(nullptr); });
}

// Draws the widget that fits the field's kind and calls set with the new value, with true when it
// is final. Drags report each step and then once more at the end; ticks, choices and text are
// final at once. A value that does not fit its kind, such as null for a number, and a vector of
// four parts end up in the JSON branch.
void EditorView::DrawField(const FieldView& f,
                           const std::function<void(const nlohmann::json&, bool)>& set) {
    ImGui::PushID(f.name.c_str());
    ImGui::BeginDisabled(f.readOnly);
    const char* label = f.name.c_str();
    // The limits apply to typed values too, which ImGui clamps only with this flag.
    const ImGuiSliderFlags clamp = f.hasRange ? ImGuiSliderFlags_AlwaysClamp : 0;
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const int n = f.dimension;
    // A drag changes the world at once and the document when it ends.
    auto dragged = [&](bool changed, const nlohmann::json& value) {
        if (changed) set(value, false);
        // The final value is read from the field again, so set must have applied the steps before
        // it.
        if (ImGui::IsItemDeactivatedAfterEdit()) set(value, true);
    };
    if (f.kind == FieldKind::Float && f.value.is_number()) {
        v[0] = f.value.get<float>();
        // Equal limits of 0 and 0 mean no limit to ImGui.
        const bool changed = ImGui::DragFloat(label, v, SpeedFor(f), f.hasRange ? f.min : 0.0f,
                                              f.hasRange ? f.max : 0.0f, "%.3f", clamp);
        dragged(changed, v[0]);
    } else if (f.kind == FieldKind::Int && f.value.is_number()) {
        int i = f.value.get<int>();
        const bool changed = ImGui::DragInt(label, &i, std::max(SpeedFor(f), 0.1f),
                                            f.hasRange ? static_cast<int>(f.min) : 0,
                                            f.hasRange ? static_cast<int>(f.max) : 0, "%d", clamp);
        dragged(changed, i);
    } else if (f.kind == FieldKind::Bool && f.value.is_boolean()) {
        bool b = f.value.get<bool>();
        if (ImGui::Checkbox(label, &b)) set(b, true);
    } else if (f.kind == FieldKind::Enum && f.value.is_string()) {
        const std::string current = f.value.get<std::string>();
        if (ImGui::BeginCombo(label, current.c_str())) {
            for (const std::string& name : f.enumNames) {
                if (ImGui::Selectable(name.c_str(), name == current) && name != current)
                    set(name, true);
            }
            ImGui::EndCombo();
        }
    } else if (f.kind == FieldKind::String && f.value.is_string()) {
        std::string s = f.value.get<std::string>();
        if (ImGui::InputText(label, &s, ImGuiInputTextFlags_EnterReturnsTrue)) set(s, true);
    } else if (f.kind == FieldKind::Vector && (n == 2 || n == 3) &&
               ReadFloats(f.value, v, static_cast<std::size_t>(n))) {
        const bool changed = n == 2 ? ImGui::DragFloat2(label, v, kDragSpeed)
                                    : ImGui::DragFloat3(label, v, kDragSpeed);
        dragged(changed, Floats(v, static_cast<std::size_t>(n)));
    } else if (f.kind == FieldKind::Rotation && ReadFloats(f.value, v, 3)) {
        dragged(ImGui::DragFloat3(label, v, kAngleSpeed), Floats(v, 3));
    } else if (f.kind == FieldKind::Color && ReadFloats(f.value, v, 4)) {
        dragged(ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_Float), Floats(v, 4));
    } else if (f.kind == FieldKind::Reference) {
        std::vector<std::string> objects;
        for (const SceneObject* r : m_session.scene().roots())
            CollectPaths(*r, objects);
        PathCombo(label, f.value, objects, set);
    } else if (f.kind == FieldKind::Template) {
        PathCombo(label, f.value, m_session.Templates(), set);
    } else if (f.kind == FieldKind::Asset) {
        PathCombo(label, f.value, m_session.Assets(f.assetClass), set);
        if (f.value.is_string()) {
            ImGui::SameLine();
            const std::string path = f.value.get<std::string>();
            if (ImGui::SmallButton("open")) Later([this, path] { m_session.SelectAsset(path); });
        }
    } else {
        // Lists and records: their JSON, edited as text.
        const std::string text = f.value.dump();
        ImGui::TextDisabled("%s", label);
        ImGui::SameLine();
        if (ImGui::SmallButton("edit")) {
            // The dialog is drawn later, outside this field, so the name, the text and the way to
            // set it are kept in members.
            m_jsonField = f.name;
            m_jsonBuffer = f.value.dump(1);
            m_jsonSet = set;
            m_openJson = true;
        }
        // Only the first 200 characters are shown here; the dialog holds the whole value.
        ImGui::TextWrapped("%s", text.size() > 200 ? (text.substr(0, 200) + "...").c_str()
                                                   : text.c_str());
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void EditorView::DrawPopups() {
    // ImGui ties a popup to the id stack where it is opened. The menus and tree lines only raise
    // flags, and the popups are opened here, where they are also begun.
    if (m_openRename) ImGui::OpenPopup("Rename");
    if (m_openNewAsset) ImGui::OpenPopup("New data asset");
    if (m_openJson) ImGui::OpenPopup("Edit value");
    if (m_openQuit) ImGui::OpenPopup("Unsaved changes");
    if (m_openNewLevel) ImGui::OpenPopup("Save as new level");
    if (m_openBreaks) ImGui::OpenPopup("Scenes would break");
    // Cleared at once, or a dialog would open again after being closed.
    m_openRename = m_openNewAsset = m_openJson = m_openQuit = m_openNewLevel = m_openBreaks = false;
    if (ImGui::BeginPopupModal("Save as new level", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("A copy of %s, edits included, listed in the build after it.",
                    m_session.scenePath().c_str());
        const bool enter =
            ImGui::InputText("name", &m_newLevelName, ImGuiInputTextFlags_EnterReturnsTrue);
        if (enter || ImGui::Button("Save")) {
            const std::string name = m_newLevelName;
            Later([this, name] { m_session.SaveAsNewLevel(name); });
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("%s has changes that are not saved.", m_session.scenePath().c_str());
        // The same question for quitting and for going back from a template to the scene.
        bool& leave = m_leavingBack ? m_back : m_quit;
        if (ImGui::Button(m_leavingBack ? "Save and go back" : "Save and quit")) {
            // leave refers to a member, so the lambda may use it after this function has returned.
            // A failed save leaves it false and the view stays.
            Later([this, &leave] { leave = Save(); });
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(m_leavingBack ? "Go back without saving" : "Quit without saving")) {
            leave = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopupModal("Scenes would break", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("Saving %s as it stands breaks these scenes that place it:",
                    m_session.scenePath().c_str());
        for (const std::string& problem : m_session.brokenScenes())
            ImGui::BulletText("%s", problem.c_str());
        if (ImGui::Button("Save anyway")) {
            Later([this] { m_session.Save(true); });
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (ImGui::BeginPopupModal("Rename", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        const bool enter =
            ImGui::InputText("name", &m_renameBuffer, ImGuiInputTextFlags_EnterReturnsTrue);
        if (enter || ImGui::Button("Rename")) {
            if (SceneObject* o = m_session.selected()) {
                const std::string name = m_renameBuffer;
                Later([this, o, name] { m_session.Rename(*o, name); });
            }
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    DrawNewAssetForm();
    if (ImGui::BeginPopupModal("Edit value", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("%s (JSON, as scene files hold it)", m_jsonField.c_str());
        ImGui::InputTextMultiline("##json", &m_jsonBuffer, ImVec2(420.0f, 260.0f));
        // Parsed in each frame with exceptions turned off; text that is not JSON gives a discarded
        // value, which disables Apply.
        const nlohmann::json parsed = nlohmann::json::parse(m_jsonBuffer, nullptr, false);
        if (parsed.is_discarded()) ImGui::TextColored(kErrorColor, "not valid JSON");
        ImGui::BeginDisabled(parsed.is_discarded());
        if (ImGui::Button("Apply")) {
            if (m_jsonSet) m_jsonSet(parsed, true);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

void EditorView::DrawNewAssetForm() {
    if (!ImGui::BeginPopupModal("New data asset", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::Text("A new %s", m_newAsset.type ? m_newAsset.type->name.c_str() : "");
    ImGui::InputText("name", &m_newAsset.name);
    ImGui::InputText("folder", &m_newAsset.folder);
    ImGui::TextDisabled("%s", m_newAsset.Path().c_str());
    const std::vector<FieldView> fields = m_session.NewAssetFields(m_newAsset);
    if (!fields.empty()) {
        ImGui::TextDisabled("Needed to load");
        ImGui::Separator();
    }
    for (const FieldView& f : fields) {
        const std::string name = f.name;
        // Steps and final values are treated alike: the asset has not been created yet, so both go
        // into m_newAsset, from which NewAssetFields is asked again in the next frame.
        DrawField(f, [this, name](const nlohmann::json& v, bool) { m_newAsset.fields[name] = v; });
    }
    // A refusal keeps the form open with the loader's message.
    const bool refused = !m_session.lastError().empty() && m_newAssetTried;
    // m_newAssetTried keeps out an error left from some earlier action before Create was pressed.
    if (refused) ImGui::TextColored(kErrorColor, "%s", m_session.lastError().c_str());
    // Create does its work at the end of Draw, so success is seen here one frame later, where the
    // popup is current and can be closed.
    if (m_newAssetMade) {
        m_newAssetMade = m_newAssetTried = false;
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::Button("Create") && m_newAsset.type) {
        Later([this] {
            m_newAssetTried = true;
            m_newAssetMade = m_session.CreateAsset(m_newAsset);
        });
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        m_newAssetTried = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void EditorView::DrawStatus(int width, int height) {
    const float barHeight = 30.0f;
    ImGui::SetNextWindowPos(ImVec2(0.0f, static_cast<float>(height) - barHeight));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), barHeight));
    ImGui::Begin("status", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    // One message at a time, the gravest first: the session's error, the view's notice, the
    // warning of a save, then the path and its state. The notice goes when Later is next called.
    if (!m_session.lastError().empty())
        ImGui::TextColored(kErrorColor, "%s", m_session.lastError().c_str());
    else if (!m_notice.empty())
        ImGui::TextColored(kErrorColor, "%s", m_notice.c_str());
    else if (!m_session.saveWarning().empty())
        ImGui::TextColored(kWarningColor, "%s", m_session.saveWarning().c_str());
    else
        ImGui::Text("%s%s", m_session.scenePath().c_str(),
                    m_session.Dirty() ? "  (unsaved changes)" : "  (saved)");
    ImGui::End();
}

void EditorView::DrawHandle(int width, int height) {
    SceneObject* o = m_session.selected();
    if (!o) return;
    const RenderView view = m_camera.View(Color(0.0f));
    // This list lies beneath the ImGui windows, so the panels cover the handle though it is drawn
    // after them.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    auto toScreen = [&](const Vec3& p, ImVec2& out) {
        // WorldToPixel counts y from the bottom, ImGui from the top: at a height of 720, y 0
        // becomes 719 and y 719 becomes 0. False means behind the camera, where the position is of
        // no use.
        const Vec3 s = view.WorldToPixel(p, width, height);
        out = ImVec2(s.x, static_cast<float>(height) - 1.0f - s.y);
        return s.z > 0.0f;
    };
    // The selected object's unit box, as picking sees it.
    const Mat4 m = o->transform().localToWorld();
    ImVec2 corners[8];
    bool visible = true;
    for (int i = 0; i < 8; ++i) {
        // Bits 1, 2 and 4 of i choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
        const Vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        visible &= toScreen(Vec3(m * Vec4(local, 1.0f)), corners[i]);
    }
    // With one corner behind the camera the whole box is left out, since lines to that corner
    // would run wrong. Objects without a MeshRenderer get no box.
    if (visible && o->GetComponent<MeshRenderer>()) {
        for (int i = 0; i < 8; ++i) {
            // Joins corners that differ in one bit, from the one with the bit clear, so each of
            // the 12 edges is drawn once. Corner 0 goes to 1, 2 and 4; corner 7 starts none.
            for (int bit : {1, 2, 4}) {
                if (!(i & bit))
                    draw->AddLine(corners[i], corners[i | bit], IM_COL32(255, 210, 60, 200), 1.5f);
            }
        }
    }
    ImVec2 origin;
    if (!toScreen(o->transform().position(), origin)) return;
    // While Ctrl is held the steps a drag snaps to are drawn: the grid for moving, a ring of
    // 15-degree ticks about the dragged axis for turning.
    if (m_control && m_mode == HandleMode::Move) {
        const Mat4 parent = o->parent() ? o->parent()->transform().localToWorld() : Mat4(1.0f);
        // Without a drag m_dragAxis is -1, and the grid for axis 0 is shown.
        for (const GridLine& line : SnapGridLines(parent, o->transform().localPosition(),
                                                  std::max(m_dragAxis, 0), kSnapGridHalfCells)) {
            ImVec2 a, b;
            if (!toScreen(line.from, a) || !toScreen(line.to, b)) continue;
            draw->AddLine(a, b, line.throughObject ? kGridColor : kGridFaintColor,
                          line.throughObject ? 1.5f : 1.0f);
        }
    }
    if (m_control && m_mode == HandleMode::Rotate) {
        const Vec3 axis = glm::normalize(HandleAxis(*o, std::max(m_dragAxis, 0)));
        // side and up span the plane the ring lies in. The helper vector changes when the axis is
        // near y, because a cross product with a nearly parallel vector is close to zero. For axis
        // (0, 1, 0) it is (1, 0, 0), giving side (0, 0, -1) and up (-1, 0, 0).
        const Vec3 side = glm::normalize(
            glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
        const Vec3 up = glm::cross(axis, side);
        const Vec3 centre = o->transform().position();
        // At 15 degrees a tick, 24 of them close the circle, and ticks 0, 6, 12 and 18 are the
        // long ones. Long is 0.2 and short 0.1 of the radius, which is one world unit.
        for (int tick = 0; tick < 24; ++tick) {
            const float a = glm::radians(static_cast<float>(tick) * kTurnSnapDegrees);
            const Vec3 dir = side * std::cos(a) + up * std::sin(a);
            const float inner = tick % 6 == 0 ? 0.8f : 0.9f; // a longer tick every 90 degrees
            ImVec2 p, q;
            if (toScreen(centre + dir * inner, p) && toScreen(centre + dir, q))
                draw->AddLine(p, q, kGridColor, 1.5f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        ImVec2 tip;
        if (!toScreen(o->transform().position() + HandleAxis(*o, i), tip)) continue;
        Vec2 dir(tip.x - origin.x, tip.y - origin.y);
        if (glm::length(dir) < 1e-3f) continue;
        dir = glm::normalize(dir) * kHandlePixels;
        const ImVec2 end(origin.x + dir.x, origin.y + dir.y);
        const float thickness = m_dragAxis == i ? 5.0f : 3.0f;
        draw->AddLine(origin, end, kAxisColors[i], thickness);
        // The shape at the end shows the mode: an arrowhead for moving, a ring for turning, a
        // square for scaling. (-dir.y, dir.x) is perpendicular to dir, so the arrowhead is 11.2
        // pixels wide and reaches 9.6 beyond the end of the line.
        if (m_mode == HandleMode::Move)
            draw->AddTriangleFilled(ImVec2(end.x + dir.x * 0.12f, end.y + dir.y * 0.12f),
                                    ImVec2(end.x - dir.y * 0.07f, end.y + dir.x * 0.07f),
                                    ImVec2(end.x + dir.y * 0.07f, end.y - dir.x * 0.07f),
                                    kAxisColors[i]);
        else if (m_mode == HandleMode::Rotate)
            draw->AddCircle(end, 7.0f, kAxisColors[i], 16, 2.5f);
        else
            draw->AddRectFilled(ImVec2(end.x - 5, end.y - 5), ImVec2(end.x + 5, end.y + 5),
                                kAxisColors[i]);
    }
}

} // namespace pa::app
