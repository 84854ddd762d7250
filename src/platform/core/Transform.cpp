/*
 * Places an object relative to its parent and works out its world pose on demand. The local
 * position, rotation and scale are the source; the world matrix, its inverse, rotation and scale
 * are caches, each with its own bit in stale_. A change to a local value or the parent must end in
 * touched(), which marks the whole subtree stale, and the next read recomputes up the chain as far
 * as needed. World setters convert into the parent's space and store local values.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace dig {

namespace {
// Result lies in [0, 360). fmod keeps the sign, so -90 needs the added turn to become 270. A tiny
// negative such as -1e-9 rounds to exactly 360 when the turn is added, which the last test brings
// to 0.
float wrapDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
glm::vec3 wrapDegrees(glm::vec3 a) { return {wrapDegrees(a.x), wrapDegrees(a.y), wrapDegrees(a.z)}; }
} // namespace

glm::quat Transform::wellDefined(glm::quat q) {
    // The squared limit 1e-12 means a length of 1e-6. NaN and overflow to infinity are caught by
    // isfinite.
    const float lengthSquared = glm::dot(q, q);
    // A zero, tiny or broken quaternion names no rotation; normalising it would spread NaN through the chain.
    if (!std::isfinite(lengthSquared) || lengthSquared < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / std::sqrt(lengthSquared);
}

glm::quat Transform::fromEuler(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. toEuler undoes exactly this order, so
    // the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(glm::quat q) {
    // M = Ry * Rx * Rz; glm matrices are m[column][row].
    const glm::mat3 m = glm::mat3_cast(wellDefined(q));
    const float m12 = m[2][1];
    // m12 is -sin(x). Rounding can push it just past 1, where asin would give NaN, hence the
    // clamp.
    float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(m12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of x = 90 or -90, Y and Z turn about the same axis and cannot
        // be told apart. Z stays 0 and Y takes the whole turn: (90, 30, 10) comes back as (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return wrapDegrees(glm::degrees(glm::vec3(x, y, z)));
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    // Takes the first child with a matching name at each level and never backtracks: if two
    // children are called "A" and only the second has a "B", "A/B" gives nullptr. An empty path
    // gives this transform.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
    // itself as parent.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : owner_.scene().rootTransforms();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return; // would make a cycle
    // The world pose and activity must be read before the links change, since they depend on the
    // old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();

    Scene& scene = owner_.scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        scene.removeRoot(this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.addRoot(this);

    if (keepWorld) {
        // Solves world = parent * local for each part. Without keepWorld the local values stay as
        // they are, and the object moves with its new parent's space.
        const glm::quat pr = parent_ ? parent_->rotation() : glm::quat(1, 0, 0, 0);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
        localRotation_ = glm::normalize(glm::inverse(pr) * wr);
        // Divides by the parent's size and then restores its sign: world 3 under parent -2 gives
        // -1.5. The small terms avoid a division by zero and keep sign() from returning 0 for a
        // zero scale.
        localScale_ = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + glm::vec3(1e-12f));
        hasKeptEuler_ = false;
    }
    touched();
    owner_.hierarchyActivityChanged(wasActive);
}

// Does not stop at children that are already stale, so version_ rises across the whole subtree on
// each call.
void Transform::touched() {
    ++version_;
    stale_ = kAll;
    for (Transform* c : children_) c->touched();
}

// Each cached value is the same expression as worked out from scratch, so runs stay bit for bit the same.
const glm::mat4& Transform::cachedWorld() const {
    // Const readers write the cache here, so two threads must not read the same transform at once.
    if (stale_ & kMatrix) {
        world_ = parent_ ? parent_->cachedWorld() * localMatrix() : localMatrix();
        stale_ &= static_cast<std::uint8_t>(~kMatrix);
    }
    return world_;
}

const glm::mat4& Transform::cachedInverse() const {
    if (stale_ & kInverse) {
        // Needs a non-zero scale on each axis up the chain, because the inverse divides by the
        // determinant.
        inverseWorld_ = glm::inverse(cachedWorld());
        stale_ &= static_cast<std::uint8_t>(~kInverse);
    }
    return inverseWorld_;
}

const glm::quat& Transform::cachedRotation() const {
    if (stale_ & kRotation) {
        // Normalising at each level keeps rounding errors from growing down a deep hierarchy.
        worldRotation_ = parent_ ? glm::normalize(parent_->cachedRotation() * localRotation_) : localRotation_;
        stale_ &= static_cast<std::uint8_t>(~kRotation);
    }
    return worldRotation_;
}

const glm::vec3& Transform::cachedScale() const {
    if (stale_ & kScale) {
        // Multiplies axis by axis and ignores rotation, so it is approximate under uneven scale.
        // With a parent of (2, 1, 1) and a child turned 90 degrees about Z, x still reads 2,
        // though the child's x axis is not stretched.
        worldScale_ = parent_ ? parent_->cachedScale() * localScale_ : localScale_;
        stale_ &= static_cast<std::uint8_t>(~kScale);
    }
    return worldScale_;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    touched();
}

void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = wellDefined(q);
    hasKeptEuler_ = false;
    touched();
}

glm::vec3 Transform::localEulerAngles() const {
    // Angles that were set are returned as given, wrapped, because toEuler may pick another triple
    // for the same rotation: (120, 0, 0) would read back as about (60, 180, 180).
    return hasKeptEuler_ ? keptEuler_ : toEuler(localRotation_);
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = fromEuler(degrees);
    keptEuler_ = wrapDegrees(degrees);
    hasKeptEuler_ = true;
    touched();
}

void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    touched();
}

glm::mat4 Transform::localMatrix() const {
    // A point is scaled first, then turned, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const { return cachedWorld(); }

glm::vec3 Transform::position() const {
    // Goes through the parent's matrix, so the parent's scale and rotation move the child too, and
    // this transform's own matrix need not be rebuilt.
    return parent_ ? glm::vec3(parent_->cachedWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(glm::vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

glm::quat Transform::rotation() const { return cachedRotation(); }

void Transform::setRotation(glm::quat q) {
    q = wellDefined(q);
    // The parent's inverse goes on the left, so that parent rotation * local rotation gives q
    // again.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    if (!parent_) return localEulerAngles();
    return toEuler(rotation());
}

void Transform::setEulerAngles(glm::vec3 degrees) {
    if (!parent_) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const { return cachedScale(); }

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(glm::vec3 offset, Space space) {
    // Turned but not scaled: with a yaw of 90 degrees, (0, 0, 1) moves the object by (1, 0, 0) in
    // the world.
    if (space == Space::Self) offset = rotation() * offset;
    setPosition(position() + offset);
}

void Transform::rotate(glm::vec3 degrees, Space space) {
    const glm::quat delta = fromEuler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::lookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // Too close to the target there is no direction to normalise, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    // The left-handed variant points local +Z at the target, matching forward().
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(cachedWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(cachedInverse() * glm::vec4(world, 1.0f));
}

// Rotation only, so the length is kept; transformPoint also applies scale and position.
glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }

} // namespace dig
