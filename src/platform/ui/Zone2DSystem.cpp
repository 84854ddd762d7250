/*
 * Keeps the zones that are switched on and the pairs that overlap, and turns changes between
 * frames into messages. Each frame it measures the zones, rechecks the known pairs, sweeps for new
 * ones and stores the updated pair list before it tells anyone. Handlers can switch zones on or
 * off, so messages go out last, from local lists.
 */
#include "platform/ui/Zone2DSystem.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Zone2D.h"

namespace dig {

void Zone2DSystem::add(Zone2D& zone) {
    // A repeated add is ignored, so a zone has one order index per frame.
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
    // Stored before anyone is told, so a handler that switches off another zone does not find
    // these pairs and tell their exits again.
    overlapping_ = std::move(kept);
    for (auto& p : left)
        if (p.a && p.b) {
            tell(p.a->object(), p.b->object(), false);
            // The first message may have destroyed either zone, so both references are checked
            // again.
            if (p.a && p.b) tell(p.b->object(), p.a->object(), false);
        }
}

// Walks a snapshot of references, because a handler may add or remove components. A listener
// destroyed or switched off by an earlier handler is skipped, and so are all the rest once the
// other object is gone.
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

namespace {

struct Placed {
    Zone2D* zone;
    UiRect rect;
    std::size_t order; // place in the switch-on order
};

// Overlap is strict: x ranges 0 to 10 and 10 to 20 only touch, so they do not pair.
bool mayPair(const Placed& a, const Placed& b) {
    if (!a.zone->isTrigger && !b.zone->isTrigger) return false;
    if (&a.zone->object() == &b.zone->object()) return false;
    return a.rect.overlaps(b.rect);
}

// The smaller index goes in the high 32 bits, so (5, 2) and (2, 5) share one key. Indexes must
// stay below 2^32.
std::uint64_t pairKey(std::size_t a, std::size_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint64_t>(b);
}

} // namespace

void Zone2DSystem::afterLateFrame() {
    std::erase_if(zones_, [](const Ref<Zone2D>& z) { return !z; });
    std::erase_if(overlapping_, [](const Pair& p) { return !p.a || !p.b; });
    // Every rectangle once, then a sweep along x: only zones whose x ranges meet are compared.
    std::vector<Placed> placed;
    placed.reserve(zones_.size());
    std::unordered_map<const Zone2D*, std::size_t> where;
    where.reserve(zones_.size());
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        Zone2D* z = zones_[i].get();
        where.emplace(z, placed.size());
        // No zone is skipped, so a position in placed equals its order, and keys built from either
        // agree.
        placed.push_back({z, z->rect(), i});
    }
    std::unordered_set<std::uint64_t> known;
    known.reserve(overlapping_.size() * 2);
    // Exits first, then entries, each in the order the zones were switched on.
    std::vector<Pair> exits;
    std::vector<Pair> kept;
    for (const auto& p : overlapping_) {
        const auto ia = where.find(p.a.get());
        const auto ib = where.find(p.b.get());
        // The full test runs again, so clearing isTrigger on both zones ends an overlap even if
        // nothing moved.
        const bool still = ia != where.end() && ib != where.end() && mayPair(placed[ia->second], placed[ib->second]);
        if (!still) {
            exits.push_back(p);
            continue;
        }
        kept.push_back(p);
        known.insert(pairKey(ia->second, ib->second));
    }
    overlapping_ = std::move(kept);

    // A rectangle with a NaN edge overlaps nothing, and would upset the sort.
    std::vector<const Placed*> sweep;
    sweep.reserve(placed.size());
    for (const Placed& p : placed)
        if (!glm::any(glm::isnan(p.rect.min)) && !glm::any(glm::isnan(p.rect.max))) sweep.push_back(&p);
    std::sort(sweep.begin(), sweep.end(),
              [](const Placed* a, const Placed* b) { return a->rect.min.x < b->rect.min.x; });
    std::vector<std::pair<std::size_t, std::size_t>> found;
    // With left edges sorted, the first one at or past this right edge ends the inner loop, since
    // no later zone can start sooner.
    for (std::size_t i = 0; i < sweep.size(); ++i)
        for (std::size_t j = i + 1; j < sweep.size() && sweep[j]->rect.min.x < sweep[i]->rect.max.x; ++j) {
            const Placed& a = *sweep[i];
            const Placed& b = *sweep[j];
            if (!mayPair(a, b) || known.count(pairKey(a.order, b.order))) continue;
            found.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
        }
    // The sweep finds pairs by position; sorting restores switch-on order, (0, 3) before (1, 2).
    std::sort(found.begin(), found.end());
    std::vector<Pair> entries;
    for (const auto& [i, j] : found) {
        overlapping_.push_back({placed[i].zone, placed[j].zone});
        entries.push_back({placed[i].zone, placed[j].zone});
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
