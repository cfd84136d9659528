/*
 * Turns a camera's placement and lens into matrices and pixel positions. FromWorld fills the view
 * from the main camera, and WorldToPixel chains the two matrices the same way for a single point.
 */
#include "engine/render/RenderView.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace pa {

Mat4 RenderView::ViewMatrix() const {
    // The placement rotates first and then moves; its inverse takes world points into camera
    // space.
    Mat4 placement = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(placement);
}

Mat4 RenderView::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        // The size is half the height, so size 5 at aspect 2 spans 20 x 10 units.
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 RenderView::WorldToPixel(const Vec3& world, int width, int height) const {
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * Vec4(world, 1.0f);
    Vec3 ndc = Vec3(clip) / clip.w;
    // Measured along the view direction in world units, so it is negative behind the camera,
    // unlike the normalised depth.
    float depth = glm::dot(world - position, rotation * kForward);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(height), depth};
}

RenderView RenderView::FromWorld(const World& world) {
    RenderView view;
    const Camera* camera = Camera::Main(world);
    if (!camera) return view;
    view.position = camera->transform().position();
    view.rotation = camera->transform().rotation();
    view.fieldOfView = camera->fieldOfView();
    view.nearClip = camera->nearClip();
    view.farClip = camera->farClip();
    view.orthographic = camera->orthographic();
    view.orthographicSize = camera->orthographicSize();
    view.clearColor = camera->clearColor();
    return view;
}

} // namespace pa
