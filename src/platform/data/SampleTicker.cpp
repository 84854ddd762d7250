#include "platform/data/SampleTicker.h"

#include <algorithm>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
// A zero interval would write a line every frame; this is the closest spacing allowed.
constexpr float shortestInterval = 0.01f;
} // namespace

DIG_REGISTER_TYPE(SampleTicker, t) {
    t.field("interval", &SampleTicker::interval, {0.001, 3600});
    t.field("count", &SampleTicker::count);
    t.method("resetCount", &SampleTicker::resetCount);
}

void SampleTicker::switchedOn() { startRoutine(ticking()); }

void SampleTicker::resetCount() { count = 0; }

Routine SampleTicker::ticking() {
    for (;;) {
        co_await wait(std::max(interval, shortestInterval));
        ++count;
        runtime().log().write("tick " + std::to_string(count));
    }
}

} // namespace dig
