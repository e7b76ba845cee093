#pragma once
// ParticleSystem: a simple emitter of short-lived points (muzzle flashes, impacts, confetti).
// Play starts emitting (and plays the systems below it); Stop stops emitting and lets the live
// particles finish; the component stays on its object, so pooled effects are played again. The
// particle buffer is sized once (maxParticles), so a playing effect allocates nothing. Runs in
// Update; the draw layer reads particles().
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world_registry.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world space, or local to the emitter (simulationSpace)
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
enum class ParticleShape { Sphere = 0, Cone = 1 };

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    float startDelay = 0.0f;
    float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a life (linear)
    float endSizeFactor = 1.0f;                  // size at the end of a life, times the start
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape emitShape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees around the emitter's forward axis
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    int maxParticles = 256;
    uint32_t randomSeed =
        0;  // fixed: every Play repeats the same effect; 0: one from creation order

    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Moves the system on by dt seconds right away (tests, tools and Update).
    void Simulate(float dt);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && _count == 0; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || _count > 0; }
    float time() const { return _time; }
    int particleCount() const { return _count; }
    std::span<const Particle> particles() const {
        return {_particles.data(), static_cast<size_t>(_count)};
    }
    // Emits count particles at once, playing or not.
    void Emit(int count);

    static const std::vector<ParticleSystem*>& All();

private:
    void EmitOne();
    float RandomRange(float lo, float hi);
    void Reserve();

    std::vector<Particle> _particles;
    int _count = 0;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;  // within the current cycle
    float _delayLeft = 0.0f;
    float _emitCarry = 0.0f;
    size_t _nextBurst = 0;
    uint32_t _rng = 0;
    RegistryEntry<ParticleSystem> _entry{this};  // in the world it was made in
};

}  // namespace engine
