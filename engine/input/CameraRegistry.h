#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

#include <vector>

namespace pa {

class Camera;

/// The enabled cameras of a world in the order they were enabled, so that Camera::Main needs no
/// search through every component.
class CameraRegistry : public WorldService {
public:
    /// An empty registry (Camera creates it on first use).
    explicit CameraRegistry(World& world) : WorldService(world) {}

    /// Adds an enabled camera.
    void Add(Camera& camera);
    /// Removes a camera that stopped being enabled.
    void Remove(Camera& camera);
    /// The flagged main camera, else the first enabled one; nullptr if none.
    Camera* Main() const;

private:
    std::vector<Camera*> m_cameras;
};

} // namespace pa
