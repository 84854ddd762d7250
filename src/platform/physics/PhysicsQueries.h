#pragma once
// Internal: helpers shared by the world's ray, sweep and segment queries.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionWorld;
class btVector3;

namespace dig::physics {

/// Whether a query on the layers of `mask` may see this object.
[[nodiscard]] bool queryAccepts(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers);
/// A hit on part `part` (compound child) of an object, or nothing when the collider has gone.
[[nodiscard]] std::optional<RaycastHit> makeHit(const btCollisionObject* o, int part, const btVector3& point,
                                                const btVector3& normal, float distance);

/// Casts many short segments at once (swept spheres when `radius` > 0): one broadphase query for the whole
/// batch, then exact tests against the few objects it found (boxes and spheres in closed form). A segment
/// that starts inside a collider ignores it, so particles born inside their emitter's machine fly free.
void castSegments(btCollisionWorld& world, std::span<const glm::vec3> from, std::span<const glm::vec3> to,
                  float radius, std::uint32_t mask, std::vector<SegmentHit>& hits);

} // namespace dig::physics
