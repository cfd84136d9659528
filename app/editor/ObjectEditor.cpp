/*
 * Draws a window with the object tree of the loaded scenes above the details of one selected
 * object, and writes edits to the live objects as the widgets report them. A click in the tree
 * stores a Ref, which DrawSelection follows on the same and later frames, so a destroyed object
 * falls back to the hint text. Transform and active edits go straight to the object, while
 * component fields pass through FieldEditor, whose refusal text is kept in m_error and shown above
 * the transform. Selection, error and rotation state belong to one world and are dropped when Draw
 * is given another.
 */
#include "app/editor/ObjectEditor.h"

#include "app/editor/FieldEditor.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <imgui.h>
#include <vector>

namespace pa::app {

namespace {
constexpr float kDragSpeed = 0.05f;
constexpr float kAngleSpeed = 0.5f;

// An unranged number moves 0.05 per pixel; a ranged one takes its speed from the range.
float SpeedFor(const FieldView& f) {
    return DragSpeedFor(f, kDragSpeed);
}
} // namespace

void ObjectEditor::HandleEvent(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::KeyDown && event.key == Key::F4) m_visible = !m_visible;
}

// Clearing m_world too makes the next Draw bind afresh, even if a new world sits at the old one's
// address.
void ObjectEditor::Forget() {
    m_selected = nullptr;
    m_world = nullptr;
    m_error.clear();
    m_eulerActive = false;
}

void ObjectEditor::Draw(World& world) {
    if (!m_visible) return;
    if (m_world != &world) {
        Forget();
        m_world = &world;
    }
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // FirstUseEver makes this a starting layout; a place and size the user chose later are kept.
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.45f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.55f - 8.0f, display.y * 0.8f),
                             ImGuiCond_FirstUseEver);
    // Begin clears m_visible when the close button is pressed, the same flag F4 flips. End has to
    // run even when Begin returns false, hence its place outside the if.
    if (ImGui::Begin("Objects", &m_visible)) {
        ImGui::BeginChild("hierarchy", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.35f),
                          true);
        DrawHierarchy(world);
        ImGui::EndChild();
        if (SceneObject* selected = m_selected.get())
            DrawSelection(*selected);
        else
            ImGui::TextDisabled("Select an object above.");
    }
    ImGui::End();
}

void ObjectEditor::DrawHierarchy(World& world) {
    for (Scene* scene : world.LoadedScenes()) {
        // Pointer IDs keep scenes apart even when their names are equal, since the tree node
        // itself uses the fixed ID "scene".
        ImGui::PushID(scene);
        if (ImGui::TreeNodeEx("scene", ImGuiTreeNodeFlags_DefaultOpen, "%s",
                              scene->name().c_str())) {
            // A hook run by a toggle may add objects; walk a copy of the list.
            const std::vector<SceneObject*> roots = scene->roots();
            for (SceneObject* root : roots)
                DrawNode(*root);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void ObjectEditor::DrawNode(SceneObject& object) {
    ImGui::PushID(&object);
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
    ImGui::SameLine();
    // With OpenOnArrow a click on the name selects the object without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // This test and the one that pops the colour both come after the checkbox, so a toggle in this
    // frame cannot leave the style stack unbalanced.
    if (!object.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // Both calls ask about the last item drawn, the tree node, so no widget may be put in between.
    // A click that opened or closed the node does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        m_selected = object.ref();
        // The message and the held angles belonged to the previous selection.
        m_error.clear();
        m_eulerActive = false;
    }
    if (open) {
        const std::vector<SceneObject*> children = object.children();
        for (SceneObject* child : children)
            DrawNode(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ObjectEditor::DrawSelection(SceneObject& object) {
    ImGui::PushID(&object);
    ImGui::Text("%s", object.name().c_str());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.SetActive(active);
    ImGui::SameLine();
    ImGui::TextDisabled("layer %d", object.layer());
    if (!m_error.empty()) ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", m_error.c_str());

    Transform& t = object.transform();
    Vec3 position = t.localPosition();
    if (ImGui::DragFloat3("position", &position.x, kDragSpeed)) t.SetLocalPosition(position);
    // While the widget is idle the angles follow the transform. During an edit they are kept,
    // because reading them back could turn 190 into the equal -170 under the user's hand.
    if (!m_eulerActive) m_euler = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &m_euler.x, kAngleSpeed)) t.SetLocalEulerAngles(m_euler);
    // IsItemActive refers to the rotation widget just above, so this line must directly follow it;
    // the result decides whether the next frame reloads the angles.
    m_eulerActive = ImGui::IsItemActive();
    Vec3 scale = t.localScale();
    // Scale moves 0.01 per pixel, a fifth of the position's speed.
    if (ImGui::DragFloat3("scale", &scale.x, kDragSpeed * 0.2f)) t.SetLocalScale(scale);

    // Index-based: an enable hook may add components while the list is drawn.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        ImGui::Separator();
        DrawComponent(*object.components()[i]);
    }
    ImGui::PopID();
}

void ObjectEditor::DrawComponent(Component& component) {
    ImGui::PushID(&component);
    bool enabled = component.enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) component.SetEnabled(enabled);
    ImGui::SameLine();
    const TypeInfo* type = component.type();
    // A component without a registered type gets a header but no rows, since Fields returns an
    // empty list for it.
    const bool open = ImGui::CollapsingHeader(
        type ? type->name.c_str() : "(unregistered component)",
        ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    if (open) {
        std::string group;
        // The views are copies taken before the loop, so an edit made by one row does not show in
        // the rows after it until the next frame.
        for (const FieldView& f : FieldEditor::Fields(component)) {
            // A heading appears where the group changes. Fields in groups "A", "" and "A" print
            // "A" twice, because the ungrouped one resets the comparison.
            if (f.group != group && !f.group.empty()) {
                ImGui::Spacing();
                ImGui::TextDisabled("%s", f.group.c_str());
            }
            group = f.group;
            DrawField(component, f);
        }
    }
    ImGui::PopID();
}

// Picks a widget by field kind and by whether the JSON value has the shape that widget needs; a
// value that fits no branch is shown as text. Each change is applied at once, also in the middle
// of a drag.
void ObjectEditor::DrawField(Component& component, const FieldView& f) {
    ImGui::PushID(f.name.c_str());
    ImGui::BeginDisabled(f.readOnly);
    const char* label = f.name.c_str();
    // AlwaysClamp also holds values typed with Ctrl+click to the range; dragging alone would not
    // cover those.
    const ImGuiSliderFlags clamp = f.hasRange ? ImGuiSliderFlags_AlwaysClamp : 0;
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const int n = f.dimension;
    if (f.kind == FieldKind::Float && f.value.is_number()) {
        v[0] = f.value.get<float>();
        // Equal bounds of 0 and 0 mean no limit to ImGui, which is how a field without a range
        // stays free.
        if (ImGui::DragFloat(label, v, SpeedFor(f), f.hasRange ? f.min : 0.0f,
                             f.hasRange ? f.max : 0.0f, "%.3f", clamp))
            Apply(component, f.name, v[0]);
    } else if (f.kind == FieldKind::Int && f.value.is_number()) {
        int i = f.value.get<int>();
        // The speed is at least 0.1, or ten pixels per whole step: a range of 0 to 10 would
        // otherwise give 0.05 and need twenty.
        if (ImGui::DragInt(label, &i, std::max(SpeedFor(f), 0.1f),
                           f.hasRange ? static_cast<int>(f.min) : 0,
                           f.hasRange ? static_cast<int>(f.max) : 0, "%d", clamp))
            Apply(component, f.name, i);
    } else if (f.kind == FieldKind::Bool && f.value.is_boolean()) {
        bool b = f.value.get<bool>();
        if (ImGui::Checkbox(label, &b)) Apply(component, f.name, b);
    } else if (f.kind == FieldKind::Enum && f.value.is_string()) {
        const std::string current = f.value.get<std::string>();
        if (ImGui::BeginCombo(label, current.c_str())) {
            for (const std::string& name : f.enumNames) {
                // Picking the name already set applies nothing.
                if (ImGui::Selectable(name.c_str(), name == current) && name != current)
                    Apply(component, f.name, name);
            }
            ImGui::EndCombo();
        }
    } else if (f.kind == FieldKind::Vector && n == 2 && ReadFloats(f.value, v, 2)) {
        if (ImGui::DragFloat2(label, v, kDragSpeed)) Apply(component, f.name, Floats(v, 2));
    } else if (f.kind == FieldKind::Vector && n == 3 && ReadFloats(f.value, v, 3)) {
        if (ImGui::DragFloat3(label, v, kDragSpeed)) Apply(component, f.name, Floats(v, 3));
    } else if (f.kind == FieldKind::Rotation && ReadFloats(f.value, v, 3)) {
        if (ImGui::DragFloat3(label, v, kAngleSpeed)) Apply(component, f.name, Floats(v, 3));
    } else if (f.kind == FieldKind::Color && ReadFloats(f.value, v, 4)) {
        if (ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_Float))
            Apply(component, f.name, Floats(v, 4));
    } else {
        // Covers other kinds, vectors of other sizes and values of an unexpected shape: they can
        // be read here as JSON but not edited.
        ImGui::TextDisabled("%s", label);
        ImGui::SameLine();
        ImGui::TextWrapped("%s", f.value.dump().c_str());
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void ObjectEditor::Apply(Component& component, const std::string& field,
                         const nlohmann::json& value) {
    // Success returns an empty string, so the next accepted edit also clears an older error.
    m_error = FieldEditor::Apply(component, field, value);
}

} // namespace pa::app
