#pragma once
#include "platform/core/Component.h"

namespace dig {

/// On a sand-pouring emitter. When its sand hits the rising heap "UpComing" in level 7 or 9, the heap rises to
/// its final height once and then reports one finished task to the task progress bar.
class SandParticles : public Component {
public:
    void particleHit(const ParticleHit& hit) override;

private:
    void rise(GameObject& heap, float height, float seconds);
};

} // namespace dig
