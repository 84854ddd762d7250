#pragma once
// Registration of component types: include this in the .cpp of a component and describe it with
//
//   DIG_REGISTER_TYPE(MyComponent, t) {
//       t.field("speed", &MyComponent::speed);
//       t.method("Jump", &MyComponent::Jump);
//   }
//
// The macro must stand in the namespace of the type, with the type's unqualified name.
#include <optional>
#include <string>
#include <type_traits>

#include "platform/data/EventList.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/TypeRegistry.h"

namespace dig {

namespace detail {
template <class A> struct ArgOf;
template <> struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static bool get(const Value& v, int& out) { return toInt(v, out); }
};
template <> struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static bool get(const Value& v, float& out) { return toFloat(v, out); }
};
template <> struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const Value& v, bool& out) { return toBool(v, out); }
};
template <> struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static bool get(const Value& v, std::string& out) { return toString(v, out); }
};
template <> struct ArgOf<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static bool get(const Value& v, GameObject*& out) { return toObject(v, out); }
};
} // namespace detail

/// Describes one component type's fields and methods.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Fields and methods of a registered base type are inherited.
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseOf = [] { return &TypeRegistry::of<B>(); };
        return *this;
    }

    template <class F> TypeBuilder& field(const char* name, F T::*member) {
        return addField(name, member, std::nullopt);
    }
    /// A number (or vector or list of numbers) with a physical meaning: values outside `range` are refused
    /// wherever the field is set from data, `t.field("radius", &Wheel::radius, {0.02, 10})`.
    template <class F>
        requires std::is_copy_constructible_v<F>
    TypeBuilder& field(const char* name, F T::*member, FieldRange range) {
        return addField(name, member, range);
    }

    /// A reference the scene data may leave empty on purpose; the scene checker does not list it.
    template <class F> TypeBuilder& optionalField(const char* name, F T::*member) {
        field(name, member);
        info_.fields.back().optional = true;
        return *this;
    }

    /// A field reached through a getter and a setter (for values kept in another form inside the class).
    template <class F> TypeBuilder& property(const char* name, F (T::*get)() const, void (T::*set)(F)) {
        return addProperty(name, get, set, std::nullopt);
    }
    template <class F>
    TypeBuilder& property(const char* name, F (T::*get)() const, void (T::*set)(F), FieldRange range) {
        return addProperty(name, get, set, range);
    }

private:
    template <class F>
    TypeBuilder& addProperty(const char* name, F (T::*get)() const, void (T::*set)(F), std::optional<FieldRange> range) {
        // References are filled in after every object exists, so they must live in the component itself.
        static_assert(!isReferenceField<F> && !std::is_same_v<F, EventList>, "register references with field()");
        using Tr = FieldTraits<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kind;
        f.range = range;
        f.read = [get, set, range](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            F v = (static_cast<T&>(c).*get)();
            Tr::read(v, j, ctx);
            if (range) range->check(Tr::write(v), ctx);
            (static_cast<T&>(c).*set)(v);
        };
        f.write = [get](const Component& c) { return Tr::write((static_cast<const T&>(c).*get)()); };
        f.assign = [get, set, range](Component& c, const Value& x) {
            F v = (static_cast<T&>(c).*get)();
            if (!Tr::assign(v, x)) return false;
            if (range && !range->containsAll(Tr::write(v))) return false;
            (static_cast<T&>(c).*set)(v);
            return true;
        };
        f.copy = [get, set](Component& d, const Component& s, const RefRemap&) {
            (static_cast<T&>(d).*set)((static_cast<const T&>(s).*get)());
        };
        f.emptyReferences = [](const Component&) { return 0; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Every value the loader or an event list gives a field goes through read or assign; a range is checked
    // there, so every loader and every component gets it.
    template <class F> TypeBuilder& addField(const char* name, F T::*member, std::optional<FieldRange> range) {
        using Tr = FieldTraits<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Tr::kind;
        f.isReference = isReferenceField<F>;
        f.range = range;
        f.read = [member, range](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            F& m = static_cast<T&>(c).*member;
            Tr::read(m, j, ctx);
            if (range) range->check(Tr::write(m), ctx);
        };
        f.write = [member](const Component& c) { return Tr::write(static_cast<const T&>(c).*member); };
        f.assign = [member, range](Component& c, const Value& v) {
            F& m = static_cast<T&>(c).*member;
            if constexpr (std::is_copy_constructible_v<F>) {
                if (range) {
                    F candidate = m;
                    if (!Tr::assign(candidate, v) || !range->containsAll(Tr::write(candidate))) return false;
                    m = std::move(candidate);
                    return true;
                }
            }
            return Tr::assign(m, v);
        };
        f.copy = [member](Component& d, const Component& s, const RefRemap& r) {
            Tr::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, r);
        };
        f.emptyReferences = [member](const Component& c) { return Tr::empty(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

public:
    TypeBuilder& method(const char* name, void (T::*fn)()) {
        info_.methods.push_back({name, ArgKind::None, [fn](Component& c, const Value&) {
                                     (static_cast<T&>(c).*fn)();
                                     return true;
                                 }});
        return *this;
    }
    template <class A> TypeBuilder& method(const char* name, void (T::*fn)(A)) {
        using Arg = std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string,
                                       std::remove_cvref_t<A>>;
        info_.methods.push_back({name, detail::ArgOf<Arg>::kind, [fn](Component& c, const Value& v) {
                                     Arg a{};
                                     if (!detail::ArgOf<Arg>::get(v, a)) return false;
                                     (static_cast<T&>(c).*fn)(a);
                                     return true;
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> bool TypeRegistry::add(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = make(name);
    if constexpr (std::is_abstract_v<T>) info.factory = nullptr;
    else info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    Slot<T>::info = &info;
    // A hook the type does not override names Component's own, which does nothing.
    info.hasFrame = !std::is_same_v<decltype(&T::frame), void (Component::*)()>;
    info.hasLateFrame = !std::is_same_v<decltype(&T::lateFrame), void (Component::*)()>;
    info.hasPhysicsStep = !std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>;
    TypeBuilder<T> b(info);
    describe(b);
    return true;
}

} // namespace dig

#define DIG_REGISTER_TYPE(Type, builder)                                                                     \
    static void digDescribe_##Type(::dig::TypeBuilder<Type>& builder);                                      \
    [[maybe_unused]] static const bool digRegistered_##Type =                                               \
        ::dig::TypeRegistry::global().add<Type>(#Type, &digDescribe_##Type);                                \
    static void digDescribe_##Type([[maybe_unused]] ::dig::TypeBuilder<Type>& builder)
