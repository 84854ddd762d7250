/*
 * Forwards a component's requests to its object and to the runtime's routine and delayed-call
 * services, passing itself as the owner. The object pointer is set by attach(), so none of this
 * may be used in a constructor.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"

namespace dig {

Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
Scene& Component::scene() const { return object_->scene(); }

// Setting the same value again notifies nobody. The flag changes before the runtime is told, so
// activeAndEnabled() already gives the new answer during the notification.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    runtime().componentActivityChanged(*this);
}

bool Component::activeAndEnabled() const { return enabled_ && !removed_ && object_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) { return runtime().routines().start(*this, std::move(routine)); }
void Component::stopRoutine(RoutineHandle handle) { runtime().routines().stop(handle); }
void Component::stopAllRoutines() { runtime().routines().stopAll(*this); }

void Component::callLater(std::string_view method, float delaySeconds, float repeatSeconds) {
    runtime().calls().schedule(*this, method, delaySeconds, repeatSeconds);
}
void Component::cancelCall(std::string_view method) { runtime().calls().cancel(*this, method); }
void Component::cancelAllCalls() { runtime().calls().cancelAll(*this); }
bool Component::isCallPending(std::string_view method) const { return runtime().calls().isPending(*this, method); }

} // namespace dig
