/*
 * Simulates the particles of one emitter in fixed physics steps. physicsStep turns the rate into
 * births, spawn() adds them to particles_, and advance() ages and moves them, casts their paths
 * against the colliders, applies hits and drops the dead. Hits are gathered for each collider and
 * handed to the components involved at the very end. Positions are kept in world or emitter space
 * depending on the space field, so code that reads them outside must go through worldPosition().
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"
#include "platform/physics/RigidBody.h"

namespace dig {

namespace {
const glm::vec3 standardGravity(0.0f, -9.81f, 0.0f);
// A bouncing particle is put back this far off the surface it hit (metres).
constexpr float bounceClearance = 1e-3f;

// Mixes the path in byte by byte, with unsigned arithmetic that wraps by definition, so the same
// path and runtime seed give the same result in each run.
std::uint64_t pathSeed(const std::string& path, std::uint64_t runtimeSeed) {
    std::uint64_t h = 1469598103934665603ull ^ runtimeSeed;
    for (unsigned char ch : path) h = (h ^ ch) * 1099511628211ull;
    return h;
}
} // namespace

void ParticleSystem::created() {
    // A seed of 0 means "take it from the object's path", which gives emitters with different
    // paths their own sequences without any setting.
    const std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(seed) : pathSeed(object().path(), runtime().config().seed);
    random_.reseed(s);
}

void ParticleSystem::switchedOn() {
    if (playOnStart) play();
}

void ParticleSystem::switchedOff() {
    playing_ = false;
    clear();
}

// Calling this while already playing drops the fraction of a particle still owed and fires the
// burst again. The burst does not depend on the emitting flag.
void ParticleSystem::play() {
    playing_ = true;
    owed_ = 0.0f;
    if (burst > 0) emit(burst);
}

// Only ends the births: physicsStep goes on advancing the living particles until they die, whereas
// switchedOff() removes them at once.
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) { spawn(count); }

float ParticleSystem::sizeOf(const Particle& p) const {
    // With sizes 1 to 3, a particle at a quarter of its life measures 1.5. The clamp keeps the
    // result between the two sizes.
    return startSize + (endSize - startSize) * std::clamp(p.lifeFraction(), 0.0f, 1.0f);
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.lifeFraction(), 0.0f, 1.0f));
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (space == SimulationSpace::World) return p.position;
    // The emitter's scale is left out, just as in the conversion advance() uses for its casts; the
    // two must agree or particles would be drawn away from where they collide.
    return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::spawn(int count) {
    // With maxParticles 100 and 95 alive, a request for 10 makes 5 and the rest are lost, not
    // owed. The lower bound of 0 covers a limit that was reduced below the number alive.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    // The angle is measured from the axis to the edge: 0 sends everything along +z, 90 fills a
    // half sphere and 180 the whole sphere.
    const float cosCone = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        glm::vec3 at(0.0f);
        glm::vec3 dir(0.0f, 0.0f, 1.0f);
        switch (shape) {
        case EmitterShape::Point:
        case EmitterShape::Cone: {
            // Uniform over the sphere cap: cos θ uniform between the cone's edge and the axis.
            const float lowest = shape == EmitterShape::Point ? -1.0f : cosCone;
            const float z = random_.range(lowest, 1.0f);
            const float phi = random_.range(0.0f, glm::two_pi<float>());
            // Distance from the axis that makes the direction one unit long. The max keeps a
            // rounding error from putting a negative number under the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(phi), r * std::sin(phi), z};
            break;
        }
        case EmitterShape::Box: {
            // One draw a statement, so every compiler gives the same particles (z, y, x as before).
            const float z = random_.range(-0.5f, 0.5f);
            const float y = random_.range(-0.5f, 0.5f);
            const float x = random_.range(-0.5f, 0.5f);
            // Scale is applied here, once, at birth. A box 2 wide under a scale of 3 gives x from
            // -3 to 3; the direction stays +z.
            at = glm::vec3(x, y, z) * boxSize * scale;
            break;
        }
        }
        Particle p;
        // Variation only shortens: lifetime 4, variation 0.5 and a draw of 0.5 give 3. The draw is
        // made even when the variation is 0, so the number of draws for each particle does not
        // depend on it. Changing the order of draws changes every effect with a given seed.
        p.lifetime = lifetime * (1.0f - std::clamp(lifetimeVariation, 0.0f, 1.0f) * random_.value());
        const float v = speed * (1.0f - std::clamp(speedVariation, 0.0f, 1.0f) * random_.value());
        // World particles take the emitter's pose now and then stay independent of it. Local ones
        // leave it out, so they follow the emitter whenever it moves.
        if (space == SimulationSpace::World) {
            p.position = origin + rotation * at;
            p.velocity = rotation * dir * v;
        } else {
            p.position = at;
            p.velocity = dir * v;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::physicsStep() {
    const float step = runtime().time().fixedDeltaTime();
    if (playing_ && emitting && rate > 0.0f) {
        // Carries the fraction over to the next step. At rate 6 and a step of 0.25 s, 1.5 are
        // owed: one is born and 0.5 stays, then 2.0 are owed and two are born.
        owed_ += rate * step;
        const int born = static_cast<int>(owed_);
        owed_ -= static_cast<float>(born);
        spawn(born);
    }
    // Particles born just above are advanced in the same step, so they are already one step old
    // when it ends.
    if (!particles_.empty()) advance(step);
}

void ParticleSystem::advance(float step) {
    // Without collisions the world is optional and serves only for its gravity, with the constant
    // above as a fallback.
    PhysicsWorld* world = collides ? &runtime().service<PhysicsWorld>() : runtime().findService<PhysicsWorld>();
    glm::vec3 gravity = (world ? world->gravity() : standardGravity) * gravityScale;
    const bool local = space == SimulationSpace::Local;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    // Local velocities are in the emitter's frame, so world gravity is turned into it; the
    // conjugate is the inverse of a unit rotation.
    if (local) gravity = glm::conjugate(rotation) * gravity;
    auto toWorld = [&](glm::vec3 p) { return local ? origin + rotation * p : p; };

    // These three run in parallel: castIndex_[k] names the particle that segment k belongs to, as
    // particles that expire this step get no segment.
    from_.clear();
    to_.clear();
    castIndex_.clear();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += step;
        // Left in place until the erase at the end, because erasing here would shift the indices
        // stored in castIndex_.
        if (p.age >= p.lifetime) continue;
        // Velocity is updated first and the new one moves the particle: from rest, -10 m/s² over
        // 0.1 s gives -1 m/s and a move of -0.1 m.
        p.velocity += gravity * step;
        const glm::vec3 next = p.position + p.velocity * step;
        if (collides) {
            from_.push_back(toWorld(p.position));
            to_.push_back(toWorld(next));
            castIndex_.push_back(i);
        }
        // Moved as if nothing were in the way; a hit found below overwrites this position.
        p.position = next;
    }

    std::vector<ParticleHit> reports;
    if (collides && world && !from_.empty()) {
        // An empty list means all layers. Layers 0 and 3 give 1 + 8 = 9; numbers outside 0 to 31
        // are skipped, since shifting by them is undefined.
        std::uint32_t mask = collisionLayers.empty() ? ~0u : 0u;
        for (int layer : collisionLayers)
            if (layer >= 0 && layer < 32) mask |= 1u << layer;
        hits_.clear();
        world->castSegments(from_, to_, collisionRadius, mask, hits_);
        for (const SegmentHit& h : hits_) {
            Particle& p = particles_[castIndex_[h.index]];
            const glm::vec3 worldVelocity = local ? rotation * p.velocity : p.velocity;
            if (reportHits) {
                // One report for each collider: the first hit in the list fills in point, normal
                // and velocity, and later ones only raise the count.
                auto it = std::find_if(reports.begin(), reports.end(),
                                       [&](const ParticleHit& r) { return r.collider == h.hit.collider; });
                if (it == reports.end()) {
                    ParticleHit r;
                    r.emitter = this;
                    r.object = h.hit.object;
                    r.collider = h.hit.collider;
                    r.body = h.hit.body;
                    r.point = h.hit.point;
                    r.normal = h.hit.normal;
                    r.velocity = worldVelocity;
                    reports.push_back(r);
                    it = reports.end() - 1;
                }
                ++it->count;
            }
            if (killOnHit) {
                // Marks the particle as expired so the erase below removes it.
                p.age = p.lifetime;
                continue;
            }
            const glm::vec3 n = h.hit.normal;
            // Scales the whole velocity, not just the part along the normal: (3, -4, 0) on a floor
            // with bounce 0.5 becomes (1.5, 2, 0).
            const glm::vec3 bounced = glm::reflect(worldVelocity, n) * std::clamp(bounce, 0.0f, 1.0f);
            // Sets the centre one radius and a little more off the surface, so the next cast does
            // not start in contact. The rest of this step's motion is dropped.
            const glm::vec3 at = h.hit.point + n * (collisionRadius + bounceClearance);
            p.velocity = local ? glm::conjugate(rotation) * bounced : bounced;
            p.position = local ? glm::conjugate(rotation) * (at - origin) : at;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Comes last and uses a local list, so a component that calls emit() or clear() in response
    // does not change particles_ while a loop is walking it.
    if (!reports.empty()) report(reports);
}

// Tells the emitter, the object hit and the object of its body, in that order. The comparisons
// keep an object that fills two of these roles from being told twice, for instance when the
// collider sits on the body's own object.
void ParticleSystem::report(std::vector<ParticleHit>& reports) {
    for (const ParticleHit& r : reports) {
        physics::forEachReceiver(object(), [&](Component& c) { c.particleHit(r); });
        if (r.object && r.object != &object()) physics::forEachReceiver(*r.object, [&](Component& c) { c.particleHit(r); });
        GameObject* bodyObject = r.body ? &r.body->object() : nullptr;
        if (bodyObject && bodyObject != r.object && bodyObject != &object())
            physics::forEachReceiver(*bodyObject, [&](Component& c) { c.particleHit(r); });
    }
}

// These strings are the keys used in scene files and calls by name, so renaming one breaks the
// data that uses it. Some limits are clamped again where they are used, because code can set the
// members directly.
DIG_REGISTER_TYPE(ParticleSystem, t) {
    t.field("shape", &ParticleSystem::shape);
    t.field("coneAngle", &ParticleSystem::coneAngle, {0, 180});
    t.field("boxSize", &ParticleSystem::boxSize, {0, 10000});
    t.field("rate", &ParticleSystem::rate, {0, 100000});
    t.field("burst", &ParticleSystem::burst, {0, 100000});
    t.field("lifetime", &ParticleSystem::lifetime, {0.001, 3600});
    t.field("lifetimeVariation", &ParticleSystem::lifetimeVariation, {0, 1});
    t.field("speed", &ParticleSystem::speed, {0, 1000});
    t.field("speedVariation", &ParticleSystem::speedVariation, {0, 1});
    t.field("gravityScale", &ParticleSystem::gravityScale, {-100, 100});
    t.field("startSize", &ParticleSystem::startSize, {0, 1000});
    t.field("endSize", &ParticleSystem::endSize, {0, 1000});
    t.field("startColor", &ParticleSystem::startColor);
    t.field("endColor", &ParticleSystem::endColor);
    t.field("playOnStart", &ParticleSystem::playOnStart);
    t.field("emitting", &ParticleSystem::emitting);
    t.field("space", &ParticleSystem::space);
    t.field("maxParticles", &ParticleSystem::maxParticles, {0, 1000000});
    t.field("seed", &ParticleSystem::seed);
    t.field("collides", &ParticleSystem::collides);
    t.field("collisionLayers", &ParticleSystem::collisionLayers);
    t.field("collisionRadius", &ParticleSystem::collisionRadius, {0, 100});
    t.field("killOnHit", &ParticleSystem::killOnHit);
    t.field("bounce", &ParticleSystem::bounce, {0, 1});
    t.field("reportHits", &ParticleSystem::reportHits);
    t.method("play", &ParticleSystem::play);
    t.method("stop", &ParticleSystem::stop);
    t.method("clear", &ParticleSystem::clear);
    t.method("emit", &ParticleSystem::emit);
}

} // namespace dig
