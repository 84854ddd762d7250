/*
 * Counts game time from its start and asks the runtime to destroy the object when the count passes
 * the limit.
 */
#include "demolition/DieTimer.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void DieTimer::started() {
    m_fTimer = 0.0f;
}

void DieTimer::frame() {
    m_fTimer += runtime().time().deltaTime();
    // dying_ keeps this to one request if later frames still run.
    if (m_fTimer > SecondsToDie && !dying_) {
        dying_ = true;
        runtime().destroy(object());
    }
}

DIG_REGISTER_TYPE(DieTimer, t) {
    t.field("SecondsToDie", &DieTimer::SecondsToDie);
    t.field("OffscreenLifeTime", &DieTimer::OffscreenLifeTime, {0, 1e6});
}

} // namespace dig
