#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class ParticleSystem;

/// On a scraping tool with a dust emitter among its children: every piece of debris tagged "Finish" that enters
/// its trigger is removed, and the dust runs for 5 s.
class scratcherLogic : public Component {
public:
    void started() override;
    void triggerEntered(Collider& other) override;

private:
    Routine dustFor();

    Ref<ParticleSystem> ps; // the dust emitter
};

} // namespace dig
