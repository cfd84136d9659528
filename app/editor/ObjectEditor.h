#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"

#include <nlohmann/json.hpp>
#include <string>

namespace pa {
class Component;
class SceneObject;
class World;
} // namespace pa

namespace pa::app {

struct FieldView;

/// The live inspector (Dear ImGui), toggled with F4: the loaded scenes' objects as a tree, and the
/// selected object's name, active flag, transform and components with their fields. Every field
/// edit goes through FieldEditor, so it obeys the same ranges and read-only marks as scene files.
class ObjectEditor {
public:
    /// Shows or hides the inspector when F4 goes down.
    void HandleEvent(const InputEvent& event);
    /// Whether the inspector is shown.
    bool visible() const { return m_visible; }
    /// Shows or hides the inspector.
    void SetVisible(bool visible) { m_visible = visible; }
    /// Drops the selection; call before the world it belongs to goes away.
    void Forget();
    /// Draws the inspector window for world; only inside an ImGui frame of the overlay.
    void Draw(World& world);

private:
    void DrawHierarchy(World& world);
    void DrawNode(SceneObject& object);
    void DrawSelection(SceneObject& object);
    void DrawComponent(Component& component);
    void DrawField(Component& component, const FieldView& field);
    void Apply(Component& component, const std::string& field, const nlohmann::json& value);

    bool m_visible = false;
    World* m_world = nullptr;
    Ref<SceneObject> m_selected;
    Vec3 m_euler{0.0f}; // rotation as last typed, so a drag does not jump between equal angles
    bool m_eulerActive = false;
    std::string m_error;
};

} // namespace pa::app
