/*
 * Builds a Bullet soft body from a ClothDef, drives its pinned nodes and copies the simulated
 * nodes out for the owner. Around each physics step BeforeStep has to run first, giving every
 * pinned node the velocity that carries it to its target; AfterStep then sets those nodes in place
 * and refreshes positions and normals. Both work from m_pins, which ApplySettings rebuilds from
 * the definition whenever the settings change.
 */
#include "engine/physics/detail/ClothBody.h"

#include "engine/core/World.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ObjectKind.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <string>

namespace pa::detail {

namespace {
// Position solver passes per step: enough for a stiff cloth of up to a few dozen nodes a side.
constexpr int kIterations = 8;
constexpr float kFriction = 0.5f;
// Keeps the link stiffness above 0, because Bullet divides by it when it works out the link
// constants.
constexpr float kMinStiffness = 1e-3f;
} // namespace

ClothBody::ClothBody(Cloth& owner, const ClothDef& def, btSoftRigidDynamicsWorld& world,
                     int ownerIndex, int group, int mask)
    : m_cloth(owner), m_def(def), m_world(world) {
    // Gives nodes() the starting layout before the first step, and the size that AfterStep later
    // writes into by index.
    m_nodes.positions = def.positions;
    m_nodes.normals = def.normals;
    const auto& positions = def.positions;
    std::vector<btVector3> x(positions.size());
    // The masses of 1 only serve to create the nodes; ApplySettings replaces them below.
    std::vector<btScalar> m(positions.size(), 1.0f);
    for (std::size_t i = 0; i < positions.size(); ++i)
        x[i] = ToBt(positions[i]);
    m_body = std::make_unique<btSoftBody>(&world.getWorldInfo(), static_cast<int>(x.size()),
                                          x.data(), m.data());
    btSoftBody& b = *m_body;
    const int columns = def.columns;
    const int rows = def.rows;
    // Nodes are numbered row by row: with 4 columns, column 1 of row 2 is node 2 * 4 + 1 = 9.
    const auto node = [columns](int c, int r) { return r * columns + c; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = node(c, r);
            // Linking only to the right and to the next row makes each link once: 3 columns and 2
            // rows give 4 + 3 = 7 links.
            if (c + 1 < columns) b.appendLink(i, node(c + 1, r));
            if (r + 1 < rows) b.appendLink(i, node(c, r + 1));
        }
    }
    const auto& tris = def.triangles;
    // Six indices make one cell; an incomplete group at the end is left out.
    for (std::size_t i = 0; i + 5 < tris.size(); i += 6) {
        // The two triangles of a cell share their diagonal: its ends are the nodes of the first
        // triangle that the second one repeats.
        const int t0[3] = {static_cast<int>(tris[i]), static_cast<int>(tris[i + 1]),
                           static_cast<int>(tris[i + 2])};
        const int t1[3] = {static_cast<int>(tris[i + 3]), static_cast<int>(tris[i + 4]),
                           static_cast<int>(tris[i + 5])};
        int shared[2];
        int n = 0;
        for (int a : t0) {
            // For triangles 0, 3, 1 and 1, 3, 4 this finds 3 and 1. The limit on n keeps the array
            // from overflowing if the second triangle repeats all three nodes.
            if (n < 2 && std::find(std::begin(t1), std::end(t1), a) != std::end(t1))
                shared[n++] = a;
        }
        if (n == 2) b.appendLink(shared[0], shared[1]);
        b.appendFace(t0[0], t0[1], t0[2]);
        b.appendFace(t1[0], t1[1], t1[2]);
    }
    b.m_cfg.piterations = kIterations;
    b.m_cfg.kDF = kFriction;
    b.setUserPointer(this);
    b.setUserIndex(ownerIndex);
    // The continuous sweep reads this mark to leave cloths out.
    b.setUserIndex3(kClothObject);
    // Keeps the cloth simulated even at rest, so that it still follows when a pin's target starts
    // to move.
    b.forceActivationState(DISABLE_DEACTIVATION);
    ApplySettings();
    m_world.addSoftBody(m_body.get(), group, mask);
}

ClothBody::~ClothBody() {
    // The world holds only a plain pointer, so the body has to leave it before m_body frees it.
    m_world.removeSoftBody(m_body.get());
}

void ClothBody::SetSettings(const ClothDef& def) {
    // Positions, columns, rows and triangles are not taken over, since the links and faces were
    // built from the first layout.
    m_def.mass = def.mass;
    m_def.stiffness = def.stiffness;
    m_def.damping = def.damping;
    m_def.thickness = def.thickness;
    m_def.pins = def.pins;
    ApplySettings();
}

void ClothBody::ApplySettings() {
    btSoftBody& b = *m_body;
    b.m_materials[0]->m_kLST = std::max(m_def.stiffness, kMinStiffness);
    b.m_cfg.kDP = m_def.damping;
    b.getCollisionShape()->setMargin(m_def.thickness);
    const int count = static_cast<int>(b.m_nodes.size());
    // The mass is shared evenly: 2 over 100 nodes is 0.02 each.
    m_nodeMass = m_def.mass / static_cast<float>(count);
    // Every node gets its mass back before the pins are applied, which frees those that are no
    // longer pinned.
    for (int i = 0; i < count; ++i)
        b.setMass(i, m_nodeMass);
    m_pins.clear();
    const auto& pins = m_def.pins;
    for (std::size_t k = 0; k < pins.size(); ++k) {
        const int node = pins[k].node;
        if (node < 0 || node >= count) {
            m_cloth.world().log().Error("Cloth on '" + m_cloth.object().name() + "': pins[" +
                                        std::to_string(k) + "] holds node " + std::to_string(node) +
                                        ", which is not in 0.." + std::to_string(count - 1) +
                                        "; the pin is ignored");
            continue;
        }
        // Mass 0 means an inverse mass of 0 in Bullet: links and gravity no longer move the node,
        // only the velocity it is given.
        b.setMass(node, 0.0f);
        m_pins.push_back({node, k});
    }
    // The link constants depend on the node masses, so this has to follow every change of mass, in
    // Release too.
    b.updateConstants();
    b.activate(true);
}

bool ClothBody::Target(const Pin& p, Vec3& out) const {
    const auto& pins = m_def.pins;
    // Returns false, with out untouched, when the pin's entry or its target object is gone.
    if (p.pin >= pins.size()) return false;
    const SceneObject* target = pins[p.pin].target.get();
    if (!target) return false;
    out = target->transform().TransformPoint(pins[p.pin].offset);
    return true;
}

void ClothBody::Release(int node) {
    m_body->setMass(node, m_nodeMass);
    m_body->updateConstants();
}

void ClothBody::BeforeStep(float dt) {
    // The index advances only past a pin that stays, because erase moves the next one into the
    // same place.
    for (std::size_t i = 0; i < m_pins.size();) {
        Pin& p = m_pins[i];
        Vec3 target;
        if (!Target(p, target)) {
            // The target is gone: the node falls free from where it is.
            Release(p.node);
            m_pins.erase(m_pins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        btSoftBody::Node& n = m_body->m_nodes[p.node];
        // Covers the whole gap in one step: 0.2 units with a dt of 0.02 gives 10 units per second.
        // dt must be above 0.
        p.velocity = (target - ToVec3(n.m_x)) / dt;
        n.m_v = ToBt(p.velocity);
        ++i;
    }
}

void ClothBody::AfterStep() {
    for (const Pin& p : m_pins) {
        Vec3 target;
        // A target lost during the step is left alone here; the next BeforeStep releases its node.
        if (!Target(p, target)) continue;
        btSoftBody::Node& n = m_body->m_nodes[p.node];
        n.m_x = ToBt(target);
        n.m_v = ToBt(p.velocity);
    }
    auto& positions = m_nodes.positions;
    const auto& nodes = m_body->m_nodes;
    for (int i = 0; i < nodes.size(); ++i)
        positions[static_cast<std::size_t>(i)] = ToVec3(nodes[i].m_x);
    // Has to follow the copy above, as the normals are computed from the new positions.
    Cloth::ComputeNormals(positions, m_def.triangles, m_nodes.normals);
}

} // namespace pa::detail
