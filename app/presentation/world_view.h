#pragma once
// WorldView: the camera frozen for one frame of drawing, so projecting hundreds of points does not
// redo the camera's inverse each time. It matches Camera::WorldToScreenPoint: screen pixels from
// the bottom left, with the distance in front of the camera as depth.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Camera;
}

struct WorldView {
    glm::vec3 position{0.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 screen{1.0f};
    float tanHalfFov = 0.577f;
    float nearClip = 0.3f;
    bool orthographic = false;
    float orthographicSize = 5.0f;

    static WorldView From(const engine::Camera& camera, glm::vec2 screenSize);

    // World to camera space: x right, y up, z forward.
    glm::vec3 ToCamera(const glm::vec3& world) const {
        return inverseRotation * (world - position);
    }
    // Camera space to screen pixels, depth kept as z.
    glm::vec3 CameraToScreen(const glm::vec3& local) const;
    glm::vec3 Project(const glm::vec3& world) const { return CameraToScreen(ToCamera(world)); }
    // How many pixels one world unit covers at a depth.
    float PixelsPerUnit(float depth) const;
    // A world direction turned into the camera's frame (no translation).
    glm::vec3 DirectionToCamera(const glm::vec3& dir) const { return inverseRotation * dir; }
    float aspect() const { return screen.x / screen.y; }
};
