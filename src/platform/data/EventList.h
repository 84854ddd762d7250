#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/Value.h"

namespace dig {

/// One entry of an event list: call a registered method, or set a registered field, of a component on an
/// object named by the scene data.
struct EventCall {
    Ref<GameObject> target;
    std::string component; ///< registered type name, e.g. "GameManager"
    std::string method;    ///< a method name, or empty when `field` is used
    std::string field;     ///< a field name to set instead of calling
    Value argument;
};

/// A list of calls that the scene data fills and a component fires (button clicks, zone events, relays).
class EventList {
public:
    std::vector<EventCall> calls;

    /// Makes every call in order. An entry whose object is gone, or whose component or member does not
    /// exist, is skipped with one log line; so is a call that leads back into a list still running.
    void invoke(Log& log) const;
    [[nodiscard]] bool empty() const { return calls.empty(); }
    void add(EventCall call) { calls.push_back(std::move(call)); }

private:
    mutable bool running_ = false;
};

/// Scene data: an array of {"object": path, "component": type, "method": name | "field": name, "arg": value};
/// an object argument is written {"object": path}.
template <> struct FieldTraits<EventList> {
    static constexpr const char* kind = "events";
    static void read(EventList& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const EventList& v);
    static bool assign(EventList&, const Value&) { return false; }
    static void copy(EventList& d, const EventList& s, const RefRemap& remap);
    static int empty(const EventList& v);
};

} // namespace dig
