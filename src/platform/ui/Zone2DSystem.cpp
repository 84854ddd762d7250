#include "platform/ui/Zone2DSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Zone2D.h"

namespace dig {

void Zone2DSystem::add(Zone2D& zone) {
    for (const auto& z : zones_)
        if (z.get() == &zone) return;
    zones_.emplace_back(&zone);
}

void Zone2DSystem::remove(Zone2D& zone) {
    std::erase_if(zones_, [&](const Ref<Zone2D>& z) { return !z || z.get() == &zone; });
    // Leaving: both sides hear it now, while the objects still exist.
    std::vector<Pair> kept;
    std::vector<Pair> left;
    for (auto& p : overlapping_) (p.a.get() == &zone || p.b.get() == &zone ? left : kept).push_back(p);
    overlapping_ = std::move(kept);
    for (auto& p : left)
        if (p.a && p.b) {
            tell(p.a->object(), p.b->object(), false);
            if (p.a && p.b) tell(p.b->object(), p.a->object(), false);
        }
}

bool Zone2DSystem::touching(const Zone2D& a, const Zone2D& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (&a.object() == &b.object()) return false;
    return a.rect().overlaps(b.rect());
}

void Zone2DSystem::tell(GameObject& who, GameObject& other, bool entered) {
    std::vector<Ref<Component>> listeners;
    for (const auto& c : who.components()) listeners.emplace_back(c.get());
    Ref<GameObject> otherRef(&other);
    for (auto& r : listeners) {
        Component* c = r.get();
        if (!c || !c->activeAndEnabled() || !otherRef) continue;
        if (entered) c->zoneEntered(other);
        else c->zoneExited(other);
    }
}

void Zone2DSystem::afterLateFrame() {
    std::erase_if(zones_, [](const Ref<Zone2D>& z) { return !z; });
    std::erase_if(overlapping_, [](const Pair& p) { return !p.a || !p.b; });
    auto isOverlapping = [&](const Zone2D* a, const Zone2D* b) {
        return std::any_of(overlapping_.begin(), overlapping_.end(), [&](const Pair& p) {
            return (p.a.get() == a && p.b.get() == b) || (p.a.get() == b && p.b.get() == a);
        });
    };
    // Exits first, then entries, each in the order the zones were switched on.
    std::vector<Pair> exits;
    for (const auto& p : overlapping_)
        if (!touching(*p.a, *p.b)) exits.push_back(p);
    std::erase_if(overlapping_, [&](const Pair& p) { return !touching(*p.a, *p.b); });
    std::vector<Pair> entries;
    const std::vector<Ref<Zone2D>> zones = zones_;
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j) {
            Zone2D* a = zones[i].get();
            Zone2D* b = zones[j].get();
            if (a && b && touching(*a, *b) && !isOverlapping(a, b)) {
                overlapping_.push_back({a, b});
                entries.push_back({a, b});
            }
        }
    for (auto& p : exits)
        if (p.a && p.b) {
            tell(p.a->object(), p.b->object(), false);
            if (p.a && p.b) tell(p.b->object(), p.a->object(), false);
        }
    for (auto& p : entries)
        if (p.a && p.b) {
            tell(p.a->object(), p.b->object(), true);
            if (p.a && p.b) tell(p.b->object(), p.a->object(), true);
        }
}

} // namespace dig
