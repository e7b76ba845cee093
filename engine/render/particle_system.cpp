/*
 * Simulates particles in a reused buffer whose first `_count` entries are the live ones. Update
 * passes the frame's time to Simulate, which ages and moves the live particles first and then runs
 * the emission clock, calling EmitOne for bursts and for the steady rate. Play and Stop switch
 * that clock, so after a Stop that doesn't clear, particles already born live out their time.
 * Reserve must come before the first EmitOne, because it sizes the buffer and seeds the random
 * sequence; Awake, Play and Emit each call it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// Systems without a seed of their own take the next of their world's, so a world's particles
// repeat whatever other worlds ran before it in the process.
struct UnseededCount {
    uint32_t made = 0;
};
constexpr float kGravity = 9.81f;

// Every particle system below (not including) the transform, depth first, without allocating.
template <typename Fn>
void ForEachBelow(Transform& t, Fn&& fn) {
    for (size_t i = 0; i < t.children().size(); ++i) {
        Transform* child = t.children()[i];
        if (auto* ps = child->gameObject().GetComponent<ParticleSystem>()) fn(*ps);
        ForEachBelow(*child, fn);
    }
}
}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;
const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return WorldRegistry<ParticleSystem>::Current();
}

// Safe to repeat: the buffer only grows, and the seed is chosen only while `_rng` is still 0.
void ParticleSystem::Reserve() {
    if (maxParticles < 0) maxParticles = 0;
    if (_particles.size() < static_cast<size_t>(maxParticles))
        _particles.resize(static_cast<size_t>(maxParticles));
    if (_rng == 0) {
        const uint32_t seed =
            randomSeed != 0
                ? randomSeed
                : (++gameObject().scene().world().State<UnseededCount>().made) * 0x9E3779B9u;
        // Zero must be avoided: xorshift maps 0 to 0, so every later draw would return the low end
        // of its range.
        _rng = seed != 0 ? seed : 1u;
    }
}

void ParticleSystem::Awake() {
    Reserve();
    // Children are left out because each system follows its own `playOnAwake`.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    Reserve();
    // A system already playing isn't restarted, but the call still reaches its children. Live
    // particles left from an earlier run are kept.
    if (!_playing) {
        _playing = true;
        _emitting = true;
        _time = 0.0f;
        _delayLeft = std::max(startDelay, 0.0f);
        _emitCarry = 0.0f;
        _nextBurst = 0;
        // A fixed seed replays the same effect every time.
        if (randomSeed != 0) _rng = randomSeed;
    }
    // The walk already reaches every depth, so each system is told not to pass the call on;
    // otherwise deeper ones would be visited repeatedly.
    if (withChildren) ForEachBelow(transform(), [](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    _playing = false;
    _emitting = false;
    // Dropping the count is enough to clear: slots past `_count` are never read as live, and
    // EmitOne overwrites them.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _count = 0;
    if (withChildren)
        ForEachBelow(transform(), [behavior](ParticleSystem& ps) { ps.Stop(false, behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    _count = 0;
    if (withChildren) ForEachBelow(transform(), [](ParticleSystem& ps) { ps.Clear(false); });
}

float ParticleSystem::RandomRange(float lo, float hi) {
    // xorshift32: the effect's own sequence, so effects never disturb the game's random numbers.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so u runs from 0 to 1 with both ends possible.
    const float u = static_cast<float>(_rng >> 8) / 16777215.0f;
    return lo + (hi - lo) * u;
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Both limits matter: `maxParticles` is public and may have been raised since the buffer was
    // sized. When full, the new particle is dropped and no live one is replaced.
    if (_count >= maxParticles || static_cast<size_t>(_count) >= _particles.size()) return;
    Particle& p = _particles[static_cast<size_t>(_count++)];
    glm::vec3 dir;
    if (emitShape == ParticleShape::Cone) {
        const float angle = glm::radians(RandomRange(0.0f, coneAngle));
        const float around = RandomRange(0.0f, 6.2831853f);
        // The cone opens along +Z: an angle of 0 gives (0, 0, 1).
        dir = {std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around),
               std::cos(angle)};
    } else {
        // Drawing z evenly and deriving the ring radius from it spreads directions evenly over the
        // sphere; the max keeps rounding from giving sqrt a negative value.
        const float z = RandomRange(-1.0f, 1.0f);
        const float around = RandomRange(0.0f, 6.2831853f);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(around), r * std::sin(around), z};
    }
    glm::vec3 offset = dir * (shapeRadius * RandomRange(0.0f, 1.0f));
    // World particles take the emitter's pose once, at birth, and don't follow it afterwards;
    // local ones stay relative to it.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const glm::quat rot = transform().rotation();
        dir = rot * dir;
        offset = rot * offset;
        p.position = transform().position() + offset;
    } else {
        p.position = offset;
    }
    p.velocity = dir * RandomRange(startSpeedMin, startSpeedMax);
    p.age = 0.0f;
    // The floor keeps the age / lifetime division in Simulate finite.
    p.lifetime = std::max(RandomRange(startLifetimeMin, startLifetimeMax), 1e-4f);
    p.startSize = p.size = RandomRange(startSizeMin, startSizeMax);
    p.color = startColor;
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is aged
            // in this step too. Particle order is therefore not stable.
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        // Linear in age: with `endSizeFactor` 3, a particle halfway through its life is twice its
        // start size.
        p.size = p.startSize * (1.0f + (endSizeFactor - 1.0f) * t);
        p.color = startColor + (endColor - startColor) * t;
        ++i;
    }
    if (_emitting) {
        float left = dt;
        if (_delayLeft > 0.0f) {
            // Only the part of the step beyond the delay emits: 0.25 s of delay in a 0.5 s step
            // leaves 0.25 s.
            const float used = std::min(_delayLeft, left);
            _delayLeft -= used;
            left -= used;
        }
        const float length = std::max(duration, 1e-3f);
        // A step can cross cycle ends. With a looping 1 s cycle at 0.75 and a step of 0.5, the
        // first pass covers 0.25 and wraps to 0, and the second covers the other 0.25.
        while (left > 0.0f && _emitting) {
            const float span = std::min(left, length - _time);
            const float from = _time;
            _time += span;
            left -= span;
            for (const ParticleBurst& b : bursts) {
                // The range includes its start and excludes its end, so consecutive passes don't
                // fire the same burst twice.
                if (b.time >= from && (b.time < _time || (span == 0.0f && b.time == from)))
                    Emit(b.count);
            }
            // The fraction is carried over so that short frames keep the rate: at 10 per second, a
            // 0.25 s span gives 2.5, emitting 2 and keeping 0.5; the next gives 3.
            _emitCarry += emissionRate * span;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
            if (_time >= length) {
                if (looping) {
                    _time = 0.0f;
                } else {
                    _emitting = false;
                }
            }
        }
    }
    // A run that ends by itself counts as playing until its last particle dies, whereas Stop ends
    // it at once.
    if (_playing && !_emitting && _count == 0) _playing = false;
}

}  // namespace engine
