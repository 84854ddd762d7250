#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/fwd.h"

namespace dig {

enum class Space { Self, World };

/// Position, rotation and scale of a scene object, local to its parent; world values are derived through the
/// parent chain. Euler angles are degrees in [0, 360), applied z first, then x, then y (R = Ry * Rx * Rz).
/// The Euler angles last set are reported back until the rotation is changed another way, so a joint stepped
/// by Euler angles never flips to an equivalent triple.
/// World values are kept once worked out; every change of a local value or of the parent marks them stale
/// for the whole subtree, so reading them is cheap while nothing moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& object() const { return owner_; }
    [[nodiscard]] Transform* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* child(int index) const;
    /// Finds a descendant by a path of names separated by '/' ("Boom/Arm"); nullptr when absent.
    [[nodiscard]] Transform* find(std::string_view path) const;
    /// Re-parents; with keepWorld the world pose stays as it was.
    void setParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] bool isChildOf(const Transform& other) const;
    /// Index among the parent's children (or among the scene roots).
    [[nodiscard]] int siblingIndex() const;

    // Local values.
    [[nodiscard]] glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p);
    [[nodiscard]] glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    /// Local Euler angles in degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    [[nodiscard]] glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s);

    // World values.
    [[nodiscard]] glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    [[nodiscard]] glm::quat rotation() const;
    void setRotation(glm::quat q);
    /// World Euler angles in degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    /// Scale as seen in the world (product of the chain; rotation-free approximation).
    [[nodiscard]] glm::vec3 lossyScale() const;
    void setPositionAndRotation(glm::vec3 p, glm::quat q);

    /// Moves by an offset in the object's own axes (Self) or the world axes (World).
    void translate(glm::vec3 offset, Space space = Space::Self);
    /// Rotates by Euler degrees about the object's own axes (Self) or the world axes (World).
    void rotate(glm::vec3 degrees, Space space = Space::Self);
    /// Turns so that forward points at a world point.
    void lookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});

    [[nodiscard]] glm::vec3 forward() const; ///< world +Z of the object
    [[nodiscard]] glm::vec3 right() const;   ///< world +X of the object
    [[nodiscard]] glm::vec3 up() const;      ///< world +Y of the object

    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 worldMatrix() const;
    [[nodiscard]] glm::vec3 transformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 transformDirection(glm::vec3 local) const;

    /// Counts every change of this transform's world pose: its local values, its parent, or any ancestor's
    /// pose (for caches such as physics sync and the renderer's bounds).
    [[nodiscard]] unsigned version() const { return version_; }

    /// Euler degrees (z, then x, then y) to a rotation and back; angles come back in [0, 360).
    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);
    /// The rotation a quaternion of any length stands for: normalised, and identity for a zero (or
    /// non-finite) one. Every rotation setter passes its argument through this.
    static glm::quat wellDefined(glm::quat q);

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    void touched();

    // World values kept since the last change; a set bit in stale_ means "work it out again".
    enum Stale : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kAll = 15 };
    [[nodiscard]] const glm::mat4& cachedWorld() const;
    [[nodiscard]] const glm::mat4& cachedInverse() const;
    [[nodiscard]] const glm::quat& cachedRotation() const;
    [[nodiscard]] const glm::vec3& cachedScale() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    glm::vec3 keptEuler_{0.0f};
    bool hasKeptEuler_ = false;
    unsigned version_ = 0;
    mutable std::uint8_t stale_ = kAll;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

} // namespace dig
