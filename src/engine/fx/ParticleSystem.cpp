/*
 * Emits, moves and ages the particles of one emitter. While enabled it is registered with the
 * particle service, which calls Simulate and then, on drawn frames, WriteBillboards. Simulate
 * first ages and moves the live particles and then emits new ones, so a newborn is drawn once at
 * its birth pose before it moves. Bursts, the steady rate and Emit all go through spawn, which
 * enforces the particle limit.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"

namespace engine::fx {

namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::Awake() {
    auto& random = GetEngine().GetRandom();
    const auto hi = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    const auto lo = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    // Two draws are joined into one wide seed. The forced low bit keeps the state from being 0,
    // which the xorshift steps could never leave.
    _rng = ((hi << 31) ^ lo) | 1ULL;
}

void ParticleSystem::OnEnable() {
    if (!_registered) {
        GetEngine().Service<ParticleService>().Register(this);
        _registered = true;
    }
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    if (_registered) {
        // The lookup is allowed to find nothing, in which case there is no list to leave.
        if (auto* service = GetEngine().FindService<ParticleService>()) service->Unregister(this);
        _registered = false;
    }
}

float ParticleSystem::random01() {
    // xorshift64*: cheap, and good enough to scatter sparks.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    const std::uint64_t r = _rng * 0x2545F4914F6CDD1DULL;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ULL << 24);
}

// Draws points in a cube until one falls inside the unit sphere, which keeps the density even. A
// try succeeds about 52% of the time, so all eight fail in roughly 0.3% of calls; then a point on
// the +y axis is used, which bounds the work.
glm::vec3 ParticleSystem::randomInSphere() {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p(random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f, 1.0f, 0.0f) * random01();
}

// Restarts the cycle even when already playing, and leaves live particles alone. Reserving up
// front avoids reallocation while particles spawn.
void ParticleSystem::Play() {
    if (_particles.capacity() < static_cast<std::size_t>(std::max(0, settings.maxParticles))) {
        _particles.reserve(static_cast<std::size_t>(settings.maxParticles));
    }
    _playing = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

// Works whether or not the emitter is playing, as it touches neither the cycle time nor the
// emission debt.
void ParticleSystem::Emit(int count) {
    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    const glm::mat3 rot = glm::mat3_cast(GetTransform().Rotation());
    for (int i = 0; i < count; ++i) spawn(toWorld, rot);
}

void ParticleSystem::spawn(const glm::mat4& toWorld, const glm::mat3& rotateToWorld) {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(_particles.size()) >= settings.maxParticles) return;
    const auto& s = settings;
    glm::vec3 pos(0.0f);
    glm::vec3 dir(0.0f, 1.0f, 0.0f);
    switch (s.shape) {
        case EmitShape::Point: {
            dir = randomInSphere();
            break;
        }
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            pos = randomInSphere() * s.radius;
            // The offset from the centre doubles as the outward direction; at the centre itself,
            // or with a radius of 0, a random one is drawn instead.
            dir = glm::dot(pos, pos) > 1e-12f ? pos : randomInSphere();
            if (s.shape == EmitShape::Hemisphere) {
                pos.y = std::abs(pos.y);
                dir.y = std::abs(dir.y);
            }
            break;
        }
        case EmitShape::Cone: {
            const float a = random01() * 6.2831853f;
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, and that inner circle holds a quarter of the area.
            const float r = std::sqrt(random01()) * s.radius;
            pos = glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
            const float tilt = glm::radians(s.angle) * std::sqrt(random01());
            const float b = random01() * 6.2831853f;
            dir = glm::vec3(std::sin(tilt) * std::cos(b), std::cos(tilt), std::sin(tilt) * std::sin(b));
            break;
        }
        case EmitShape::Box: {
            pos = (glm::vec3(random01(), random01(), random01()) - 0.5f) * s.boxSize;
            break;
        }
    }
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);

    Particle p;
    // The lower bound keeps the age / lifetime division in WriteBillboards away from 0.
    p.lifetime = std::max(1e-3f, range(s.lifetime));
    const float speed = range(s.speed);
    if (s.worldSpace) {
        // The emitter's scale stretches the birth position but not the velocity, which is only
        // rotated. Local particles stay untransformed until WriteBillboards.
        p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
        p.velocity = rotateToWorld * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.size = range(s.size);
    p.rotation = range(s.rotation);
    p.rotationSpeed = range(s.rotationSpeed);
    if (!s.palette.empty()) {
        // With 4 colours a draw of 0.6 gives 2.4, so entry 2; the clamp holds the index to the
        // last entry.
        const auto i =
            std::min(s.palette.size() - 1, static_cast<std::size_t>(random01() * s.palette.size()));
        p.color = s.palette[i];
    } else {
        p.color = glm::mix(s.colorA, s.colorB, random01());
    }
    _particles.push_back(p);
}

void ParticleSystem::emitBursts(float from, float to, const glm::mat4& toWorld,
                                const glm::mat3& rotateToWorld) {
    for (const Burst& b : settings.bursts) {
        if (b.time >= from && b.time < to) {
            for (int i = 0; i < b.count; ++i) spawn(toWorld, rotateToWorld);
        }
    }
}

// A dt of 0, as when game time stands still, changes nothing: no ageing and no bursts.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const auto& s = settings;
    const glm::vec3 gravity = kGravity * s.gravityModifier;
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at 0 stops strong drag from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the particle moved in has not been stepped yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }
    if (!_playing) return;

    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    const glm::mat3 rot = glm::mat3_cast(GetTransform().Rotation());
    const float duration = std::max(1e-3f, s.duration);
    const float from = _cycleTime;
    float to = _cycleTime + dt;
    // Half-open spans [from, to), so a burst at 0 fires once, in the first step of its cycle.
    emitBursts(from, std::min(to, duration), toWorld, rot);
    // Carries the fraction of a particle between steps: at 10 per second and dt 0.25 the debt is
    // 2.5, so 2 spawn now and the remaining 0.5 makes it 3 next time.
    _emitDebt += s.rateOverTime * std::min(dt, duration);
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) spawn(toWorld, rot);
    if (to >= duration) {
        if (s.looping) {
            // With duration 1, a step from 0.9 to 1.15 fires bursts in [0.9, 1) above and in [0,
            // 0.15) here. Landing exactly on 1 wraps to 0 with an empty span, leaving a burst at 0
            // to the next step.
            to = std::fmod(to - duration, duration);
            emitBursts(0.0f, to, toWorld, rot);
        } else {
            _playing = false;
        }
    }
    _cycleTime = to;
}

void ParticleSystem::WriteBillboards(render::BillboardList& out) const {
    if (_particles.empty()) return;
    const glm::mat4& toWorld = GetTransform().LocalToWorld();
    const auto& s = settings;
    for (const Particle& p : _particles) {
        // Share of life used, below 1 after Simulate because it removes particles that reach their
        // lifetime.
        const float f = p.age / p.lifetime;
        render::BillboardList::Billboard b;
        b.position = s.worldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        // With endSize 0, a particle a quarter through its life is drawn at 0.75 of its birth
        // size.
        b.size = p.size * (1.0f + (s.endSize - 1.0f) * f);
        b.color = p.color * glm::mix(glm::vec4(1.0f), s.endTint, f);
        b.rotationDeg = p.rotation;
        b.additive = s.additive;
        b.shape = s.look;
        out.items.push_back(b);
    }
}

}  // namespace engine::fx
