#pragma once

#include "engine/core/Math.h"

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
    /// Makes the soft body from the cloth's rest layout and adds it to world.
    ClothBody(Cloth& cloth, btSoftRigidDynamicsWorld& world, int owner, int group, int mask);
    ~ClothBody();
    ClothBody(const ClothBody&) = delete;
    ClothBody& operator=(const ClothBody&) = delete;

    /// The component it simulates.
    Cloth& cloth() const { return m_cloth; }
    /// Applies mass, stiffness, damping, thickness and the pins' nodes.
    void ApplySettings();
    /// Sends each pinned node towards its target, so that the step moves it there.
    void BeforeStep(float dt);
    /// Puts the pinned nodes exactly at their targets and copies the nodes to the cloth.
    void AfterStep();

private:
    struct Pin {
        int node;
        std::size_t pin; // index in the cloth's pin list
        Vec3 velocity{0.0f};
    };
    bool Target(const Pin& p, Vec3& out) const;
    void Release(int node);

    Cloth& m_cloth;
    btSoftRigidDynamicsWorld& m_world;
    std::unique_ptr<btSoftBody> m_body;
    std::vector<Pin> m_pins;
    float m_nodeMass = 0.0f;
};

} // namespace pa::detail
