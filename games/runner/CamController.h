#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Loomrun {

/// The follow camera: swings towards the runner along an arc around the world origin and keeps
/// the display character walking a fixed distance ahead of it.
class CamController : public pa::Component {
public:
    static void Describe(pa::TypeBuilder<CamController>& t);

    /// Moves the character ahead, then the camera towards its goal.
    void LateUpdate() override;

    pa::Ref<pa::SceneObject> m_target;
    pa::Ref<pa::SceneObject> m_character;
    float m_speed = 0.0f;
    pa::Vec3 m_offset{0.0f};
    float m_characterOffset = 0.0f;
    bool IsActive = true;
};

} // namespace Loomrun
