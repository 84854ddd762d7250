#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/fx/Particle.h"
#include "platform/physics/RaycastHit.h"

namespace dig {

/// Where particles are born: at the emitter flying in every direction, in a cone around its forward (+z) axis,
/// or anywhere in a box flying forward.
enum class EmitterShape { Point = 0, Cone = 1, Box = 2 };
/// World: particles stay where they were born when the emitter moves. Local: they move with the emitter.
enum class SimulationSpace { World = 0, Local = 1 };

/// A particle emitter, stepped with the physics steps so that a run is the same every time. With `collides` on,
/// each particle's path of a step is cast against the physics world on `collisionLayers`; all particles that hit
/// one collider in a step make one particleHit report to the emitter's components and the hit object's ones.
class ParticleSystem : public Component {
public:
    EmitterShape shape = EmitterShape::Cone;
    float coneAngle = 25.0f;          ///< degrees from the forward axis to the cone's side
    glm::vec3 boxSize{1.0f};          ///< box of birth, local units
    float rate = 10.0f;               ///< particles per second while emitting
    int burst = 0;                    ///< particles born at once when play starts
    float lifetime = 2.0f;            ///< seconds
    float lifetimeVariation = 0.0f;   ///< 0..1: each lifetime is shorter by up to this fraction
    float speed = 3.0f;               ///< m/s at birth
    float speedVariation = 0.0f;      ///< 0..1: each speed is lower by up to this fraction
    float gravityScale = 1.0f;        ///< multiple of the physics world's gravity
    float startSize = 0.2f;           ///< metres at birth
    float endSize = 0.2f;             ///< metres at death
    glm::vec4 startColor{1.0f};       ///< RGBA at birth
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; ///< RGBA at death
    bool playOnStart = true;          ///< plays whenever it is switched on
    bool emitting = true;             ///< emission switch: with it off no particles are born, live ones go on
    SimulationSpace space = SimulationSpace::World;
    int maxParticles = 1000;          ///< budget: births beyond it are dropped
    int seed = 0;                     ///< random seed; 0 = from the runtime's seed and the object's path
    bool collides = false;
    std::vector<int> collisionLayers; ///< layers the particles hit; empty = every layer
    float collisionRadius = 0.0f;     ///< metres; 0 casts rays, above it spheres
    bool killOnHit = true;            ///< a particle that hits something dies; otherwise it bounces
    float bounce = 0.3f;              ///< 0..1 of the speed kept by a bouncing particle
    bool reportHits = true;           ///< send particleHit reports

    /// Starts emitting (with the burst).
    void play();
    /// Stops emitting; live particles finish their lives.
    void stop();
    /// Removes every live particle.
    void clear();
    /// Makes `count` particles now (within the budget).
    void emit(int count);
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] std::size_t particleCount() const { return particles_.size(); }
    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
    /// Size in metres and colour of a particle at its age.
    [[nodiscard]] float sizeOf(const Particle& p) const;
    [[nodiscard]] glm::vec4 colorOf(const Particle& p) const;
    /// World position of a particle, whatever the simulation space.
    [[nodiscard]] glm::vec3 worldPosition(const Particle& p) const;

    void created() override;
    void switchedOn() override;
    void switchedOff() override;
    void physicsStep() override;

private:
    void spawn(int count);
    void advance(float step);
    void report(std::vector<ParticleHit>& reports);

    std::vector<Particle> particles_;
    std::vector<glm::vec3> from_;
    std::vector<glm::vec3> to_;
    std::vector<std::size_t> castIndex_; ///< particle of each cast segment
    std::vector<SegmentHit> hits_;
    Random random_;
    bool playing_ = false;
    float owed_ = 0.0f; ///< fraction of a particle carried to the next step
};

} // namespace dig
