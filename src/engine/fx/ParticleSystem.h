#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace engine::fx {

enum class EmitShape {
    Point,
    Sphere,      // anywhere inside `radius`, flying outwards
    Hemisphere,  // the upper half (+y of the emitter) of the sphere
    Cone,        // from a disc of `radius`, within `angle` degrees of the emitter's up axis
    Box,         // inside `boxSize`, flying up
};

struct Burst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

// What an emitter emits. Ranges are (min, max) drawn uniformly per particle.
struct ParticleSettings {
    float duration = 1.0f;  // one cycle; bursts repeat every cycle while looping
    bool looping = true;
    bool playOnAwake = false;
    int maxParticles = 500;

    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<Burst> bursts;

    glm::vec2 lifetime{1.0f, 1.0f};
    glm::vec2 speed{1.0f, 2.0f};
    glm::vec2 size{0.2f, 0.3f};
    glm::vec2 rotation{0.0f, 0.0f};       // degrees at birth
    glm::vec2 rotationSpeed{0.0f, 0.0f};  // degrees per second

    // Birth colour: one of `palette` when it has entries, else a blend between colorA and colorB.
    glm::vec4 colorA{1.0f};
    glm::vec4 colorB{1.0f};
    std::vector<glm::vec4> palette;
    // Over the life the colour is multiplied from 1 to `endTint` and the size from 1 to `endSize`.
    glm::vec4 endTint{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;

    float gravityModifier = 0.0f;  // times (0, -9.81, 0); negative rises
    float drag = 0.0f;             // share of the speed lost per second

    EmitShape shape = EmitShape::Cone;
    float radius = 0.1f;
    float angle = 25.0f;
    glm::vec3 boxSize{1.0f};

    bool worldSpace = true;  // particles stay where they were born when the emitter moves
    bool additive = false;
    render::BillboardShape look = render::BillboardShape::Puff;
};

// A particle emitter on a scene object: Play starts a cycle (bursts and continuous emission),
// Stop ends the emission and lets live particles finish. Simulated on game time by the
// ParticleService, which also writes the live particles into the frame's billboards.
// Each emitter draws from its own generator, seeded once from the engine's Random when it wakes,
// so effects never shift the game's random sequence.
class ParticleSystem : public core::Component {
public:
    ParticleSettings settings;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);  // a burst now, beside the rate

    bool IsPlaying() const { return _playing; }
    bool IsAliveOrPlaying() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    void Simulate(float dt);
    void WriteBillboards(render::BillboardList& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

private:
    float random01();
    float range(const glm::vec2& r) { return r.x + (r.y - r.x) * random01(); }
    glm::vec3 randomInSphere();
    void spawn(const glm::mat4& toWorld, const glm::mat3& rotateToWorld);
    void emitBursts(float from, float to, const glm::mat4& toWorld, const glm::mat3& rotateToWorld);

    std::vector<Particle> _particles;
    std::uint64_t _rng = 0x9E3779B97F4A7C15ULL;
    bool _playing = false;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    bool _registered = false;
};

}  // namespace engine::fx
