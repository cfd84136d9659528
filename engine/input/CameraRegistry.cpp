/*
 * Keeps the enabled cameras in the order they were added and picks the main one, falling back to
 * the oldest entry when none is flagged.
 */
#include "engine/input/CameraRegistry.h"

#include "engine/input/Camera.h"

#include <algorithm>

namespace pa {

void CameraRegistry::Add(Camera& camera) {
    // A repeated Add keeps the camera's earlier place.
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end())
        m_cameras.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    m_cameras.erase(std::remove(m_cameras.begin(), m_cameras.end(), &camera), m_cameras.end());
}

Camera* CameraRegistry::Main() const {
    for (Camera* c : m_cameras) {
        if (c->isMain()) return c;
    }
    return m_cameras.empty() ? nullptr : m_cameras.front();
}

} // namespace pa
