#pragma once
// Camera: the eye the world is drawn from and that pointer positions are turned into rays with.
// It looks along its transform's forward axis (+Z), +Y up. The aspect comes from the screen
// (Input::screenWidth/Height). Screen points are pixels from the bottom left, with z the distance
// in front of the camera along its forward axis; viewport points run 0..1 over the screen.
// The draw layer reads viewMatrix() and projectionMatrix().
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world_registry.h"
#include "engine/physics/ray.h"

namespace engine {

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // cameras draw in rising depth
    // Only cameras with this set take part in Camera::main().
    bool isMainCamera = true;

    // The first enabled main camera on an active object, in creation order; null when none.
    static Camera* main();
    // Every camera that exists, in creation order.
    static const std::vector<Camera*>& All();

    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (pixels; z is ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // World to camera space (x right, y up, z forward: left-handed).
    glm::mat4 viewMatrix() const;
    // Camera space to clip space, depth -1..1 from near to far.
    glm::mat4 projectionMatrix() const;

private:
    glm::vec3 ViewportToCameraSpace(const glm::vec3& viewport) const;
    RegistryEntry<Camera> _entry{this};  // in the world it was made in
};

}  // namespace engine
