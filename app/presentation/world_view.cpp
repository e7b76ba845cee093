/*
 * Copies the camera's pose and lens into plain values once, then projects camera-space points and
 * sizes from that copy, so later camera changes need a new From call.
 */
#include "app/presentation/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

WorldView WorldView::From(const engine::Camera& camera, glm::vec2 screenSize) {
    WorldView view;
    view.position = camera.transform().position();
    view.inverseRotation = glm::inverse(camera.transform().rotation());
    // At least one pixel each way, so aspect() never divides by zero.
    view.screen = glm::max(screenSize, glm::vec2(1.0f));
    view.tanHalfFov = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    view.nearClip = camera.nearClipPlane;
    view.orthographic = camera.orthographic;
    view.orthographicSize = std::max(camera.orthographicSize, 1e-6f);
    return view;
}

glm::vec3 WorldView::CameraToScreen(const glm::vec3& local) const {
    if (orthographic) {
        const float h = orthographicSize;
        return {(0.5f + local.x / (h * aspect()) * 0.5f) * screen.x,
                (0.5f + local.y / h * 0.5f) * screen.y, local.z};
    }
    // Keeps the divisor off zero without changing its sign; points behind the camera still come
    // out mirrored, so callers must check the returned z, which stays unclamped.
    const float z = std::abs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    return {(0.5f + local.x / (z * tanHalfFov * aspect()) * 0.5f) * screen.x,
            (0.5f + local.y / (z * tanHalfFov) * 0.5f) * screen.y, local.z};
}

float WorldView::PixelsPerUnit(float depth) const {
    // The view is twice orthographicSize tall: 1080 pixels at size 5 give 108 per unit at any
    // depth.
    if (orthographic) return screen.y / (2.0f * orthographicSize);
    return screen.y / (2.0f * std::max(depth, 1e-3f) * tanHalfFov);
}
