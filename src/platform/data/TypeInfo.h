#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldRange.h"
#include "platform/data/Value.h"

namespace dig {

/// Where a field is being read from, for error messages and late-bound references.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Stops reading with "expected <what>" at the current JSON pointer (throws LoadError).
    [[noreturn]] virtual void fail(const std::string& expected) = 0;
    /// Resolves an object path once every object of the scene exists; `assign` gets nullptr for an empty
    /// reference and returns false when the object found does not fit (the load then fails, expecting `wanted`).
    virtual void deferReference(const std::string& path, std::string wanted,
                                std::function<bool(GameObject*)> assign) = 0;
    /// The same for a reference that any object fits.
    void deferReference(const std::string& path, std::function<void(GameObject*)> assign) {
        deferReference(path, "an object", [assign = std::move(assign)](GameObject* o) {
            assign(o);
            return true;
        });
    }
    /// Enters or leaves one level of the JSON pointer (an array index or a key).
    virtual void push(const std::string& segment) = 0;
    virtual void pop() = 0;
};

/// Maps an original object or component to its copy while instantiating (itself when outside the copy).
using RefRemap = std::function<Object*(Object*)>;

/// One registered field of a component type.
struct FieldInfo {
    std::string name;
    std::string kind;                ///< "int", "float", "bool", "string", "vec3", "ref", "list", "events"...
    bool isReference = false;        ///< an object/component reference or a list of them
    bool optional = false;           ///< a reference the scene may leave empty on purpose (not reported)
    std::optional<FieldRange> range; ///< sensible values of a number with a physical meaning
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<bool(Component&, const Value&)> assign;
    std::function<void(Component&, const Component&, const RefRemap&)> copy;
    /// Number of references this field leaves empty (for the scene checker); 0 for non-references.
    std::function<int(const Component&)> emptyReferences;
};

/// One method callable by name, with at most one argument.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// Calls the method; false when the argument does not fit.
    std::function<bool(Component&, const Value&)> call;
};

/// Everything the runtime knows of a component type: its name, how to make one, its fields and methods.
class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Whether the type has its own frame, lateFrame and physicsStep (the runtime calls only those that do).
    bool hasFrame = true;
    bool hasLateFrame = true;
    bool hasPhysicsStep = true;
    /// The registered base type, looked up on first use (registration order across files is not fixed).
    const TypeInfo* (*baseOf)() = nullptr;
    [[nodiscard]] const TypeInfo* base() const { return baseOf ? baseOf() : nullptr; }
    /// True when this type is `other` or derives from it.
    [[nodiscard]] bool isA(const TypeInfo& other) const;

    /// Field or method by name, searching the base type too.
    [[nodiscard]] const FieldInfo* field(std::string_view name) const;
    [[nodiscard]] const MethodInfo* method(std::string_view name) const;
    /// Calls every field visitor, base type first.
    void forEachField(const std::function<void(const FieldInfo&)>& f) const;
};

} // namespace dig
