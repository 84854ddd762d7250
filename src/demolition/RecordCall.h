#pragma once
// The structures' call-by-name hooks: a method named by scene data is called on an object with a hit's
// record, so that the receiver can read it and cancel the break. Receivers register such methods here
// (the reflection registry's methods take plain values only); methods registered there without an argument,
// or with an object argument (given the chunk), serve as well.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/fwd.h"

namespace dig {

struct CollisionInfo;

using RecordMethod = std::function<void(Component&, CollisionInfo&)>;

/// Registers `method` of component type `typeName` as taking a hit's record.
void registerRecordMethod(const std::string& typeName, const std::string& method, RecordMethod call);

/// Registers T::fn(CollisionInfo&) at start-up, with T's registered type name:
/// `static RecordMethodOf<Gate> r("Gate", "OnHit", &Gate::OnHit);`.
template <class T> struct RecordMethodOf {
    RecordMethodOf(const char* typeName, const char* method, void (T::*fn)(CollisionInfo&)) {
        registerRecordMethod(typeName, method,
                             [fn](Component& c, CollisionInfo& r) { (static_cast<T&>(c).*fn)(r); });
    }
};

/// Calls `method` on the first component of `target` that has it, with `record` when it takes one.
/// Logs one line ("<caller>: <object> has no method <method>") when none has. Returns true when called.
bool callWithRecord(GameObject& target, std::string_view method, CollisionInfo& record,
                    std::string_view caller);
/// Calls a method without argument the same way.
bool callWithoutArgument(GameObject& target, std::string_view method, std::string_view caller);

} // namespace dig
