#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ClothDef.h"

#include <memory>
#include <vector>

class btSoftBody;
class btSoftRigidDynamicsWorld;

namespace pa {
class Cloth;
}

namespace pa::detail {

/// The physics side of one enabled Cloth: a Bullet soft body with a node for each cloth node,
/// springs along the rows, the columns and one diagonal of each cell, and its pinned nodes held
/// at their targets.
class ClothBody {
public:
    /// Makes the soft body from def's layout and adds it to world; owner's object is named in
    /// errors and gives the layer.
    ClothBody(Cloth& owner, const ClothDef& def, btSoftRigidDynamicsWorld& world, int ownerIndex,
              int group, int mask);
    ~ClothBody();
    ClothBody(const ClothBody&) = delete;
    ClothBody& operator=(const ClothBody&) = delete;

    /// The component it simulates.
    Cloth& cloth() const { return m_cloth; }
    /// Takes mass, stiffness, damping, thickness and pins from def and applies them.
    void SetSettings(const ClothDef& def);
    /// The nodes as of the last step.
    const ClothNodes& nodes() const { return m_nodes; }
    /// Sends each pinned node towards its target, so that the step moves it there.
    void BeforeStep(float dt);
    /// Puts the pinned nodes exactly at their targets and takes the nodes' new places.
    void AfterStep();

private:
    struct Pin {
        int node;
        std::size_t pin; // index in the definition's pin list
        Vec3 velocity{0.0f};
    };
    void ApplySettings();
    bool Target(const Pin& p, Vec3& out) const;
    void Release(int node);

    Cloth& m_cloth;
    ClothDef m_def; // as the owner last handed it over (the layout as it was made)
    ClothNodes m_nodes;
    btSoftRigidDynamicsWorld& m_world;
    std::unique_ptr<btSoftBody> m_body;
    std::vector<Pin> m_pins;
    float m_nodeMass = 0.0f;
};

} // namespace pa::detail
