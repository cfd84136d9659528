#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Brick {

/// The wall builder's camera rig: follows a target with an offset. Its first child is the camera
/// itself, which the build managers turn. The scene frames the wall for a screen m_frameAspect
/// wide (width over height); on a narrower one the camera's view widens to keep that width.
class CamController : public pa::Component {
public:
    /// The object followed; the build managers set it directly.
    pa::Ref<pa::SceneObject> m_target;

    /// Follows target from now on (none stops following).
    void SetTarget(pa::SceneObject* target) { m_target = target; }
    /// Holds the rig's x just left of x.
    void SetTargetPosX(float x) { m_moveX = x - kTargetPosXShift; }
    /// Changes the offset from the target.
    void SetOffset(const pa::Vec3& offset) { m_offset = offset; }
    /// Switches to the offset of the ending view.
    void MoveToEndOffset() { m_offset = m_endingOffset; }
    /// Aims the ending view at what was built: sets the ending offset from target and the held x
    /// so that every point shows inside the screen rectangle lo..hi (pixels, origin bottom left),
    /// the camera turned as it is now. False (nothing changed) when there is nothing to frame or
    /// no camera.
    bool FrameEndView(const std::vector<pa::Vec3>& points, pa::Vec2 lo, pa::Vec2 hi,
                      const pa::Vec3& target);

    /// The offset from the target to the rig, and the offset of the ending view.
    const pa::Vec3& offset() const { return m_offset; }
    const pa::Vec3& endingOffset() const { return m_endingOffset; }
    /// The x the rig is held at while m_freezeXPos is set.
    float moveX() const { return m_moveX; }

    void Start() override;
    void Update() override;

    /// The vertical field of view, in degrees, that shows on a screen of aspect the width that
    /// fieldOfView shows on one of frameAspect (fieldOfView itself on a wider screen).
    static float FieldOfViewFor(float fieldOfView, float frameAspect, float aspect);

    static void Describe(pa::TypeBuilder<CamController>& t);

private:
    static constexpr float kTargetPosXShift = 0.5f;
    static constexpr float kFollowRate = 5.0f;

    pa::Vec3 m_offset{0.0f};
    pa::Vec3 m_endingOffset{0.0f};
    bool m_freezeXPos = true;
    float m_moveX = 0.0f;
    float m_frameAspect = 0.0f;
    float m_authoredFieldOfView = 0.0f;

    void FitView();
};

/// Interpolates two points along the arc between their directions, their lengths linearly.
using pa::SlerpPosition;

} // namespace Brick
