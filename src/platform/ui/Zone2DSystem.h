#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace dig {

class Zone2D;

/// Finds 2D zones that started or stopped overlapping, once a frame after the tweens and late frame have
/// moved everything, and tells both objects. A zone that is switched off leaves every overlap it had.
class Zone2DSystem : public Service {
public:
    explicit Zone2DSystem(Runtime& runtime) : Service(runtime) {}

    void add(Zone2D& zone);
    void remove(Zone2D& zone);
    /// Zones now switched on.
    [[nodiscard]] size_t zoneCount() const { return zones_.size(); }

    void afterLateFrame() override;

private:
    struct Pair {
        Ref<Zone2D> a, b;
    };
    static void tell(GameObject& who, GameObject& other, bool entered);

    std::vector<Ref<Zone2D>> zones_;
    std::vector<Pair> overlapping_;
};

} // namespace dig
