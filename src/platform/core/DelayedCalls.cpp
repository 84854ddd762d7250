/*
 * Queues component methods by name and runs them once their time has come. Cancelling only marks
 * entries; the run pass picks out due calls, reschedules or retires them, purges the list and only
 * then calls the methods. The method name is checked when scheduling and looked up again when
 * calling.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"

namespace dig {

namespace {
constexpr double dueEpsilon = 1e-6;
}

void DelayedCalls::schedule(Component& target, std::string_view method, float delaySeconds, float repeatSeconds) {
    if (!target.typeInfo().method(method)) {
        log_.write("delayed call skipped: " + target.typeInfo().name + " has no method " + std::string(method));
        return;
    }
    // A negative delay counts as zero. The raw pointer serves only as an identity to compare,
    // while the Ref tells whether the component still exists.
    calls_.push_back({Ref<Component>(&target), &target, std::string(method),
                      time_.time() + std::max(0.0f, delaySeconds), repeatSeconds, order_++});
}

void DelayedCalls::cancel(const Component& target, std::string_view method) {
    for (auto& c : calls_)
        if (c.key == &target && c.method == method) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.key == &target) c.cancelled = true;
}

bool DelayedCalls::isPending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.key == &target && c.method == method && c.target;
    });
}

void DelayedCalls::runDue() {
    if (calls_.empty()) return;
    const double now = time_.time();
    // Due calls in the order they fall due (then the order they were made); a call may schedule others.
    std::vector<size_t> due;
    // The small tolerance lets a call run on the frame it is meant for despite rounding in the
    // summed times.
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].at <= now + dueEpsilon) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return calls_[a].at != calls_[b].at ? calls_[a].at < calls_[b].at : calls_[a].order < calls_[b].order;
    });
    // Copied out because a called method may schedule more, which can reallocate the list. Such
    // new calls wait for the next pass, even with no delay.
    std::vector<std::pair<Ref<Component>, std::string>> toRun;
    for (size_t i : due) {
        Call& c = calls_[i];
        toRun.emplace_back(c.target, c.method);
        if (c.repeat > 0.0f) {
            c.at += c.repeat;
            // Missed repeats are dropped, not caught up. With a repeat of 0.5 due at 1.0 and now
            // at 3.2, it runs once and is next due at 3.7.
            if (c.at <= now) c.at = now + c.repeat;
        } else {
            c.cancelled = true;
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
    for (auto& [target, method] : toRun) {
        Component* c = target.get();
        // An earlier call in this batch may have destroyed or removed the target.
        if (!c || c->removed()) continue;
        if (const MethodInfo* m = c->typeInfo().method(method)) m->call(*c, Value{});
    }
}

} // namespace dig
