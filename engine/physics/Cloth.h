#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/ClothDef.h"
#include "engine/physics/ClothPin.h"
#include "engine/physics/PhysicsIds.h"

#include <cstdint>
#include <vector>

namespace pa {

/// A point on a cloth, with the cloth's normal there.
struct ClothPoint {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

/// A rectangular cloth of columns x rows nodes joined by springs, simulated with the bodies: it
/// falls, drapes over and pushes the solid colliders it meets (triggers are ignored), and its
/// pinned nodes follow their target objects.
///
/// The patch is made where the object stands when the cloth is enabled: centred on it, in its
/// local x-z plane (size.x along x, size.y along z), facing its local +y. From then on the nodes
/// live in world space; the object's transform no longer moves them. Node (column, row) has index
/// row * columns + column and texture coordinate (column / (columns - 1), row / (rows - 1)).
class Cloth : public Component {
public:
    /// The fields as scene files name them: size, columns, rows, mass, stiffness, damping,
    /// thickness, pins.
    static void Describe(TypeBuilder<Cloth>& t);

    /// Width (local x) and depth (local z) of the patch at rest.
    const Vec2& size() const { return m_size; }
    /// Resizes the patch; the cloth is laid out afresh where its object stands.
    void SetSize(const Vec2& size);
    /// Nodes along local x.
    int columns() const { return m_columns; }
    /// Nodes along local z.
    int rows() const { return m_rows; }
    /// Changes the resolution (2..128 each way); the cloth is made afresh.
    void SetResolution(int columns, int rows);
    /// Mass of the whole cloth in kilograms, shared evenly by its nodes (pinned ones hold still).
    float mass() const { return m_mass; }
    /// Changes the mass.
    void SetMass(float mass);
    /// How strongly the springs keep their length, 0 (limp) to 1 (stiff).
    float stiffness() const { return m_stiffness; }
    /// Changes the stiffness.
    void SetStiffness(float stiffness);
    /// Share of the nodes' speed taken away each step, 0 to 1.
    float damping() const { return m_damping; }
    /// Changes the damping.
    void SetDamping(float damping);
    /// Distance kept between the cloth and the colliders it touches.
    float thickness() const { return m_thickness; }
    /// Changes the thickness.
    void SetThickness(float thickness);

    /// The pins holding nodes to other objects.
    const std::vector<ClothPin>& pins() const { return m_pins; }
    /// Holds node to the point offset (target's local space) of target from the next step on.
    void AddPin(int node, SceneObject& target, const Vec3& offset);
    /// Lets every pinned node go.
    void ClearPins();

    /// The index of node (column, row).
    int NodeIndex(int column, int row) const { return row * m_columns + column; }
    /// Number of nodes (columns * rows).
    int nodeCount() const { return m_columns * m_rows; }
    /// Node positions in world space, by node index, as of the last physics step.
    const std::vector<Vec3>& positions() const;
    /// Unit node normals in world space (facing the patch's +y side).
    const std::vector<Vec3>& normals() const;
    /// Node texture coordinates.
    const std::vector<Vec2>& uvs() const { return m_uvs; }
    /// Node indices, three per triangle, wound counter-clockwise seen from the normal side.
    const std::vector<std::uint32_t>& triangles() const { return m_triangles; }

    /// The point of the cloth at texture coordinate uv (clamped to 0..1), which follows the
    /// cloth as it moves: things ride on the cloth by keeping their uv.
    ClothPoint PointAt(const Vec2& uv) const;
    /// The texture coordinate of the cloth point nearest to point (checks every triangle).
    Vec2 UvAt(const Vec3& point) const;

    /// The id the physics world knows the cloth by while it is enabled (none otherwise).
    ClothId clothId() const { return m_cloth; }
    /// Every setting and the current layout, as the physics world is handed them.
    ClothDef clothDef() const;
    /// Unit normals of the nodes at positions, by the triangles around each (larger ones weigh
    /// more); a node in no triangle faces +y.
    static void ComputeNormals(const std::vector<Vec3>& positions,
                               const std::vector<std::uint32_t>& triangles,
                               std::vector<Vec3>& normals);

    /// Makes the patch and joins the physics world.
    void OnEnable() override;
    /// Leaves the physics world (the nodes keep their last positions).
    void OnDisable() override;

private:
    void Layout();
    /// The nodes the physics world moves, or nullptr while the cloth is not simulated.
    const ClothNodes* simulated() const;
    void Remake();
    void SettingsChanged();

    Vec2 m_size{1.0f, 1.0f};
    int m_columns = 8;
    int m_rows = 8;
    float m_mass = 1.0f;
    float m_stiffness = 1.0f;
    float m_damping = 0.01f;
    float m_thickness = 0.05f;
    std::vector<ClothPin> m_pins;

    std::vector<Vec3> m_positions; // the layout, and the last positions once disabled
    std::vector<Vec3> m_normals;
    std::vector<Vec2> m_uvs;
    std::vector<std::uint32_t> m_triangles;
    ClothId m_cloth; // while enabled
};

} // namespace pa
