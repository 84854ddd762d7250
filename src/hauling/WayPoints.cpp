/*
 * Gathers the points below a path's root in the order they are visited; the visit also passes the
 * root itself, which is left out.
 */
#include "hauling/WayPoints.h"

#include "platform/data/Reflect.h"

namespace dig {

std::vector<Ref<GameObject>> WayPoints::collectPoints() const {
    std::vector<Ref<GameObject>> points;
    object().visit(false, [&](const GameObject& o) {
        if (&o != &object()) points.emplace_back(const_cast<GameObject*>(&o));
        return true;
    });
    return points;
}

DIG_REGISTER_TYPE(WayPoints, t) {
    t.field("rayColor", &WayPoints::rayColor);
    t.field("paht_objs", &WayPoints::paht_objs);
}

} // namespace dig
