/*
 * Answers ray and swept-sphere queries against Bullet objects and turns raw results into
 * RaycastHit values. queryAccepts filters objects by layer, trigger flag and liveness, and makeHit
 * maps an object and part back to its collider. castSegments gathers candidates for a whole batch
 * through Collect, then tests each segment against them: hitBox and hitSphere work in the object's
 * local space, while other shapes go through Bullet with the RayOne and SweepOne callbacks. The
 * nearest fraction wins and goes to makeHit.
 */
#include "platform/physics/PhysicsQueries.h"

#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsEntries.h"

namespace dig::physics {

bool queryAccepts(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers) {
    const ObjectInfo info = infoOf(o);
    int layer = 0;
    if (info.body) {
        // A body without solids has only a placeholder shape, and colliderOf would find no
        // collider to report for it.
        if (!info.body->live || info.body->solids.empty()) return false;
        layer = info.body->layer;
    } else if (info.collider) {
        if (!info.collider->live) return false;
        if (info.collider->trigger && !hitTriggers) return false;
        layer = info.collider->layer;
    } else {
        return false;
    }
    // Bit n of the mask stands for layer n, so a mask of 8 accepts layer 3 only. The & 31 keeps
    // the shift within the 32 bits.
    return (mask >> (layer & 31)) & 1u;
}

std::optional<RaycastHit> makeHit(const btCollisionObject* o, int part, const btVector3& point, const btVector3& normal,
                                  float distance) {
    // For a standalone collider colliderOf ignores part, so a triangle index from a mesh does no
    // harm here; for a body with several solids part must be the compound child index.
    ColliderEntry* c = colliderOf(o, part);
    if (!c || !c->collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = c->collider;
    hit.object = c->object;
    hit.body = c->owner ? c->owner->body : nullptr;
    hit.point = toGlm(point);
    const glm::vec3 n = toGlm(normal);
    // A zero normal cannot be normalized, so straight up stands in for it.
    hit.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
    hit.distance = distance;
    return hit;
}

namespace {

enum class Form { Box, Sphere, Other };

// One object found by the broadphase, with what the exact tests need worked out once for the whole
// batch instead of once per segment.
struct Candidate {
    btCollisionObject* object;
    btVector3 lo, hi; // broadphase bounds
    Form form;
    btTransform toLocal;
    btVector3 half; // box half extents, or sphere radius in x
};

struct Collect : btBroadphaseAabbCallback {
    Collect(std::uint32_t mask, std::vector<Candidate>& out) : mask(mask), out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Returning true goes on to the next object. Segment casts pass false for hitTriggers, so
        // triggers never become candidates.
        if (!queryAccepts(o, mask, false)) return true;
        Candidate c{o, proxy->m_aabbMin, proxy->m_aabbMax, Form::Other, o->getWorldTransform().inverse(), {}};
        const btCollisionShape* s = o->getCollisionShape();
        if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            c.form = Form::Box;
            c.half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        } else if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            c.form = Form::Sphere;
            c.half = btVector3(static_cast<const btSphereShape*>(s)->getRadius(), 0, 0);
        }
        out.push_back(c);
        return true;
    }
    std::uint32_t mask;
    std::vector<Candidate>& out;
};

constexpr float parallelEpsilon = 1e-12f;

/// Entry fraction of a local segment q0→q1 into a box of half extents h, with the face normal; false when it
/// misses or starts inside.
bool hitBox(const btVector3& q0, const btVector3& q1, const btVector3& h, float& t, btVector3& normal) {
    const btVector3 d = q1 - q0;
    float tmin = 0.0f;
    float tmax = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    // Clips the segment against one pair of faces at a time; tmin is the latest entry and tmax the
    // earliest exit. From (-4,0,0) to (4,0,0) with half extents of 1, x gives t1 = 3/8 and t2 =
    // 5/8, while y and z are parallel and within bounds, so t = 0.375 and the normal is (-1,0,0).
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < parallelEpsilon) {
            if (q0[k] < -h[k] || q0[k] > h[k]) return false;
            continue;
        }
        const float inv = 1.0f / d[k];
        float t1 = (-h[k] - q0[k]) * inv;
        float t2 = (h[k] - q0[k]) * inv;
        float s = -1.0f;
        // Moving towards negative k, the segment enters through the positive face, so the two
        // fractions swap and the normal's sign turns.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = k;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false; // starts inside
    t = tmin;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    return true;
}

// Solves a·t² + 2b·t + c = 0 for the smaller root, where the segment enters the sphere. From
// (-5,0,0) to (5,0,0) with r = 1: a = 100, b = -50, c = 24, disc = 100, so the root is (50 - 10) /
// 100 = 0.4 and the normal (-1,0,0).
bool hitSphere(const btVector3& q0, const btVector3& q1, float r, float& t, btVector3& normal) {
    const btVector3 d = q1 - q0;
    const float a = d.dot(d);
    const float b = q0.dot(d);
    const float c = q0.dot(q0) - r * r;
    if (c < 0.0f || a < parallelEpsilon) return false; // starts inside, or does not move
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    const float root = (-b - std::sqrt(disc)) / a;
    if (root < 0.0f || root > 1.0f) return false;
    t = root;
    normal = (q0 + d * root).normalized();
    return true;
}

// Keeps the nearest hit of a ray on a single object. m_collisionObject has to be set because
// hasHit looks at it, and the returned fraction becomes the limit for further hits.
struct RayOne : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};
    int part = -1;
};

// Has its own hit flag because Bullet's hasHit for sweeps takes any fraction below 1 as a hit, and
// castSegments may start the limit below 1 from an earlier candidate.
struct SweepOne : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hit = true;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};
    int part = -1;
    bool hit = false;
};

} // namespace

void castSegments(btCollisionWorld& world, std::span<const glm::vec3> from, std::span<const glm::vec3> to, float radius,
                  std::uint32_t mask, std::vector<SegmentHit>& hits) {
    // Segments pair up by index, and extra points in the longer span are ignored. Hits are
    // appended to what the caller's list already holds, in segment order, and a segment that meets
    // nothing adds no entry.
    const std::size_t n = std::min(from.size(), to.size());
    if (n == 0) return;
    btVector3 lo = toBt(from[0]);
    btVector3 hi = lo;
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3 a = toBt(from[i]);
        const btVector3 b = toBt(to[i]);
        lo.setMin(a);
        lo.setMin(b);
        hi.setMax(a);
        hi.setMax(b);
    }
    const btVector3 pad(radius, radius, radius);
    std::vector<Candidate> candidates;
    Collect collect(mask, candidates);
    // A single box round all the segments picks the candidates, so segments spread far apart let
    // in more objects to test.
    world.getBroadphase()->aabbTest(lo - pad, hi + pad, collect);
    if (candidates.empty()) return;

    btSphereShape sphere(std::max(radius, 1e-4f));
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3 p0 = toBt(from[i]);
        const btVector3 p1 = toBt(to[i]);
        btVector3 segLo = p0;
        btVector3 segHi = p0;
        segLo.setMin(p1);
        segHi.setMax(p1);
        segLo -= pad;
        segHi += pad;
        float best = std::numeric_limits<float>::max();
        const Candidate* bestCandidate = nullptr;
        btVector3 bestNormal(0, 1, 0);
        int bestPart = -1;
        for (const Candidate& c : candidates) {
            // Skips candidates whose bounds miss this segment's own padded box, since the list was
            // gathered for the whole batch.
            if (segHi.x() < c.lo.x() || segLo.x() > c.hi.x() || segHi.y() < c.lo.y() || segLo.y() > c.hi.y() ||
                segHi.z() < c.lo.z() || segLo.z() > c.hi.z())
                continue;
            float t = 0.0f;
            btVector3 normal;
            int part = -1;
            bool hit = false;
            if (c.form == Form::Box) {
                // A swept sphere meets the box grown by its radius (corners taken square).
                hit = hitBox(c.toLocal * p0, c.toLocal * p1, c.half + pad, t, normal);
                if (hit) normal = c.object->getWorldTransform().getBasis() * normal;
            } else if (c.form == Form::Sphere) {
                hit = hitSphere(c.toLocal * p0, c.toLocal * p1, c.half.x() + radius, t, normal);
                if (hit) normal = c.object->getWorldTransform().getBasis() * normal;
            } else if (radius > 0.0f) {
                SweepOne cb;
                // Starting from the best fraction so far lets Bullet drop anything farther away
                // than a hit already found.
                cb.m_closestHitFraction = std::min(best, 1.0f);
                btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), p0),
                                                    btTransform(btQuaternion::getIdentity(), p1), c.object,
                                                    c.object->getCollisionShape(), c.object->getWorldTransform(), cb,
                                                    0.0f);
                hit = cb.hit;
                t = cb.m_closestHitFraction;
                normal = cb.normal;
                part = cb.part;
            } else {
                RayOne cb;
                cb.m_closestHitFraction = std::min(best, 1.0f);
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), p0),
                                                btTransform(btQuaternion::getIdentity(), p1), c.object,
                                                c.object->getCollisionShape(), c.object->getWorldTransform(), cb);
                hit = cb.hasHit();
                t = cb.m_closestHitFraction;
                normal = cb.normal;
                part = cb.part;
            }
            if (hit && t < best) {
                best = t;
                bestCandidate = &c;
                bestNormal = normal;
                bestPart = part;
            }
        }
        if (!bestCandidate) continue;
        // best places the sphere's centre at the moment of contact; stepping back along the normal
        // by radius gives the touching point. The distance handed to makeHit is the fraction of
        // the segment, from 0 to 1, not a length.
        const btVector3 centre = p0.lerp(p1, best);
        const btVector3 n = bestNormal.length2() > 0.0f ? bestNormal.normalized() : btVector3(0, 1, 0);
        if (auto h = makeHit(bestCandidate->object, bestPart, centre - n * radius, n, best))
            hits.push_back({i, *h});
    }
}

} // namespace dig::physics
