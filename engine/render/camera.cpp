/*
 * Converts points between world, viewport and screen pixels, and builds pick rays and the drawing
 * matrices. World points go through the viewport to reach the screen, and screen points take the
 * same road back through camera space. The z value travels along unchanged as the distance in
 * front of the camera. Pose and screen size are read anew on each call, so results follow a moved
 * camera or resized window.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace engine {
Camera::Camera() = default;
Camera::~Camera() = default;

const std::vector<Camera*>& Camera::All() { return WorldRegistry<Camera>::Current(); }

Camera* Camera::main() {
    for (Camera* c : All()) {
        if (c->isMainCamera && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

// At least 1, so that a screen of size 0 cannot cause a division by zero here or in aspect().
float Camera::pixelWidth() const { return static_cast<float>(std::max(Input::screenWidth(), 1)); }
float Camera::pixelHeight() const { return static_cast<float>(std::max(Input::screenHeight(), 1)); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

// Turns the point into camera space by rotation and position only; the transform's scale plays no
// part. With a 90 degree field of view and aspect 1, a local point (1, 0, 2) lands at x = 0.5 +
// 1/2 * 0.5 = 0.75.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-6f);
        return {0.5f + local.x / (h * aspect()) * 0.5f, 0.5f + local.y / h * 0.5f, local.z};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the camera's plane has no projection; keep the numbers finite.
    const float z = std::abs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    // Dividing by a negative z mirrors points behind the camera, so callers must check the sign of
    // the returned z before using x and y.
    return {0.5f + local.x / (z * tanHalf * aspect()) * 0.5f, 0.5f + local.y / (z * tanHalf) * 0.5f,
            local.z};
}

// The inverse of the projection above: x 0.75 at z 2 gives nx 0.5 and, with the same lens, a local
// x of 1.
glm::vec3 Camera::ViewportToCameraSpace(const glm::vec3& v) const {
    const float nx = v.x * 2.0f - 1.0f;
    const float ny = v.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {nx * v.z * tanHalf * aspect(), ny * v.z * tanHalf, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return transform().position() + transform().rotation() * ViewportToCameraSpace(viewport);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
// In perspective a z of 0 gives the camera's own position for every pixel, so pass the wanted
// distance.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().forward());
    // Perspective rays fan out from the eye, so nearClipPlane must not be 0 or the direction would
    // have no length.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / pixelWidth(), screen.y / pixelHeight()});
}

glm::mat4 Camera::viewMatrix() const {
    // The conjugate undoes a unit rotation. The translation stands on the right because it must
    // apply first.
    return glm::mat4_cast(glm::conjugate(transform().rotation())) *
           glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 0.5 shows 5 by 10 world units.
        const float w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -orthographicSize, orthographicSize, nearClipPlane,
                               farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
