#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Loomrun {

/// The runner: carries the cloth forward along its own forward direction and steps sideways on
/// the manager's steering, its local x held between the two movement limits.
class Player : public pa::Component {
public:
    /// Number of stamp slots on the cloth (one for each Gate::POS).
    static constexpr int kSlotCount = 9;

    static void Describe(pa::TypeBuilder<Player>& t);

    /// Starts or stops forward motion and steering.
    void SetIsActive(bool active) { m_isActive = active; }
    /// Whether the runner moves and steers.
    bool isActive() const { return m_isActive; }
    /// The cloth carried.
    pa::SceneObject* Cloth() const { return m_cloth.get(); }
    /// The nine stamp slots on the cloth, ordered like Gate::POS.
    const std::vector<pa::Ref<pa::SceneObject>>& StampLogoPoses() const { return m_stampLogoPoses; }

    /// One frame of forward motion.
    void MoveForward();
    /// One steering step by pos, scaled by the frame time and the steering gain, x then clamped.
    void SetPosition(const pa::Vec3& pos);
    /// The runner that owns object (object itself or an ancestor carries it), or nullptr.
    static Player* Of(pa::SceneObject* object);

    void Update() override { MoveForward(); }

    float m_moveSpeed = 0.0f;
    float m_angularSpeed = 0.0f;
    std::vector<float> m_movementLimit;
    std::vector<pa::Ref<pa::SceneObject>> m_stampLogoPoses =
        std::vector<pa::Ref<pa::SceneObject>>(kSlotCount);
    pa::Ref<pa::SceneObject> m_cloth;
    bool m_isActive = false;
};

} // namespace Loomrun
