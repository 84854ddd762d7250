/*
 * Calls a method on an object's components by name, handing over a hit's record where the receiver
 * accepts one. One shared table maps a component type name and method name to a callable;
 * callWithRecord tries it first for each component, then that type's reflected methods. A
 * registration has to come before the call that relies on it.
 */
#include "demolition/RecordCall.h"

#include <map>
#include <utility>

#include "demolition/CollisionInfo.h"
#include "demolition/FracturedChunk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeInfo.h"

namespace dig {

namespace {
using Key = std::pair<std::string, std::string>;
// A function-local static is built on first use, so registrars running during static
// initialisation elsewhere find it ready.
std::map<Key, RecordMethod, std::less<>>& recordMethods() {
    static std::map<Key, RecordMethod, std::less<>> methods;
    return methods;
}

void reportMissing(GameObject& target, std::string_view method, std::string_view caller) {
    target.runtime().log().write(std::string(caller) + ": " + target.path() + " has no method " +
                                 std::string(method));
}
} // namespace

void registerRecordMethod(const std::string& typeName, const std::string& method, RecordMethod call) {
    // Registering the same type and method again replaces the earlier callable.
    recordMethods()[{typeName, method}] = std::move(call);
}

bool callWithRecord(GameObject& target, std::string_view method, CollisionInfo& record,
                    std::string_view caller) {
    const auto& table = recordMethods();
    const auto& list = target.components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.removed()) continue;
        const auto it = table.find(Key{c.typeInfo().name, std::string(method)});
        if (it != table.end()) {
            it->second(c, record);
            return true;
        }
        const MethodInfo* m = c.typeInfo().method(method);
        if (!m) continue;
        // The reflected call's own result is passed on, and the search ends whatever it is.
        if (m->arg == ArgKind::None) return m->call(c, Value{});
        // A method with another kind of argument is passed over and the search goes on with the
        // next component.
        if (m->arg == ArgKind::Object) {
            FracturedChunk* chunk = record.chunk.get();
            return m->call(c, Value{Ref<GameObject>(chunk ? &chunk->object() : nullptr)});
        }
    }
    reportMissing(target, method, caller);
    return false;
}

bool callWithoutArgument(GameObject& target, std::string_view method, std::string_view caller) {
    const auto& list = target.components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.removed()) continue;
        const MethodInfo* m = c.typeInfo().method(method);
        if (m && m->arg == ArgKind::None) return m->call(c, Value{});
    }
    reportMissing(target, method, caller);
    return false;
}

} // namespace dig
