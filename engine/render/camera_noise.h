#pragma once
// CameraNoise: hand-held shake for a virtual camera, on the same object. Smooth noise on each
// position and rotation axis, scaled by amplitudeGain (0 means no shake at all) and sped up by
// frequencyGain. Deterministic: the same seed and the same frame times give the same shake.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class CameraNoise : public Component {
public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // The profile: how far each axis moves at gain 1 (world units, degrees) and how fast (Hz).
    glm::vec3 positionAmplitude{0.1f, 0.1f, 0.0f};
    glm::vec3 rotationAmplitude{0.5f, 0.5f, 0.5f};
    float frequency = 1.0f;
    uint32_t seed = 1;

    // Moves the noise clock on by dt (scaled by frequencyGain); the brain calls it.
    void Advance(float dt) { _time += dt * frequency * frequencyGain; }
    glm::vec3 PositionOffset() const;
    glm::quat RotationOffset() const;
    float noiseTime() const { return _time; }

private:
    float _time = 0.0f;
};

}  // namespace engine
