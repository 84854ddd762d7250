#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace dig {

/// Calls of a component's registered methods by name after a delay of game time. They keep running while
/// the object is switched off and end when the component is destroyed or the call is cancelled.
class DelayedCalls {
public:
    DelayedCalls(Time& time, Log& log) : time_(time), log_(log) {}

    void schedule(Component& target, std::string_view method, float delaySeconds, float repeatSeconds);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    [[nodiscard]] bool isPending(const Component& target, std::string_view method) const;
    /// Makes every call that is due (frame step 4, after routines).
    void runDue();
    [[nodiscard]] size_t pending() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> target;
        const Component* key;
        std::string method;
        double at;
        float repeat;
        std::uint64_t order;
        bool cancelled = false;
    };
    Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    std::uint64_t order_ = 0;
};

} // namespace dig
