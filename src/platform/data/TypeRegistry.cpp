/*
 * Holds one TypeInfo for each registered component name and answers lookups on it. Registration
 * goes through make(), and mistakes there or in of() end the program with a message. The TypeInfo
 * queries walk the chain of base() pointers, which are resolved at the time of the call.
 */
#include "platform/data/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace dig {

// Built on first use, so registrations run by static initialisers work whichever source file comes
// first.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::make(const char* name) {
    auto& slot = types_[name];
    // Two types under one name would share one entry: the fields of both, the factory of the last.
    if (slot) {
        std::fprintf(stderr, "component type %s is registered twice\n", name);
        std::abort();
    }
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return *slot;
}

void TypeRegistry::missing(const char* typeName) {
    std::fprintf(stderr, "component type %s was never registered (DIG_REGISTER_TYPE)\n", typeName);
    std::abort();
}

// The most derived type is searched first, so its field hides one of the same name in a base;
// forEachField would still visit both.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (const TypeInfo* b = base()) b->forEachField(f);
    for (const FieldInfo& x : fields) f(x);
}

// Compares addresses, not names, which works because make() allows a single entry for each name.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

} // namespace dig
