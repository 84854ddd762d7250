#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// A closed path for background traffic: its points in order. The list is scene data (the ordered
/// descendants of the path's root); `collectPoints` builds it from the children for tools.
class WayPoints : public Component {
public:
    glm::vec4 rayColor{1.0f, 0.0f, 0.0f, 1.0f}; ///< colour of the path drawing in authoring tools
    std::vector<Ref<GameObject>> paht_objs;     ///< the points, in order

    /// The active descendants of this object, depth first, without the object itself.
    [[nodiscard]] std::vector<Ref<GameObject>> collectPoints() const;
};

} // namespace dig
