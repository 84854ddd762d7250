#pragma once
// Contact callbacks go to the components of an object that are switched on and have started.
#include "platform/core/GameObject.h"

namespace dig::physics {

/// Calls `f(component)` for each component of `o` that may hear contacts now; safe if callbacks add components.
template <class F> void forEachReceiver(GameObject& o, F&& f) {
    const auto& list = o.components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c->hasStarted() && c->activeAndEnabled()) f(*c);
    }
}

} // namespace dig::physics
