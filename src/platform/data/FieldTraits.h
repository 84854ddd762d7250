/*
 * Gives the supported field types one common set of static functions, so that code handling fields
 * can read, write, set, copy and count them without knowing the type. Plain values are converted
 * on the spot. A reference's target may not exist yet while a file is being read, so its read
 * hands the ReadContext a callback that fills the field later. Lists pass the work on to the
 * traits of their elements, pushing the index so that a message can point at the element. A bad
 * read throws through ReadContext::fail, while a refused assign returns false.
 */
#pragma once
// How each kind of field is read from scene data, written to the state dump, set by name and copied.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/TypeRegistry.h"

namespace dig {

template <class T, class = void> struct FieldTraits; // unsupported field types fail to compile here

namespace detail {
/// A JSON number as a float; numbers beyond float range are refused rather than turned into infinities.
inline bool inFloatRange(double d) { return std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }
inline float readFloat(const nlohmann::json& j, ReadContext& c) {
    if (!j.is_number()) c.fail("a number");
    const double d = j.get<double>();
    // The check is made on the double, because casting one beyond float range is undefined. 1e39
    // is refused, as the largest float is about 3.4e38.
    if (!inFloatRange(d)) c.fail("a number in float range");
    return static_cast<float>(d);
}
/// A JSON integer (or a float with no fraction) that fits in 32 bits.
inline int readInt(const nlohmann::json& j, ReadContext& c, const char* expected = "an integer") {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Unsigned is tested first because is_number_integer is true for unsigned values too. Read as
    // int64, 18446744073709551615 would wrap to -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range test must come before the cast, which is undefined for a double that doesn't
        // fit an int. 3.0 gives 3; 3.5 differs from its truncation and goes on to fail.
        if (d >= lo && d <= hi && d == std::trunc(d)) return static_cast<int>(d);
    }
    c.fail(std::string(expected) + " (32-bit)");
    return 0; // not reached: fail throws
}
} // namespace detail

template <> struct FieldTraits<int> {
    static constexpr const char* kind = "int";
    static void read(int& v, const nlohmann::json& j, ReadContext& c) { v = detail::readInt(j, c); }
    static nlohmann::json write(const int& v) { return v; }
    static bool assign(int& v, const Value& x) { return toInt(x, v); }
    static void copy(int& d, const int& s, const RefRemap&) { d = s; }
    static int empty(const int&) { return 0; }
};

template <> struct FieldTraits<float> {
    static constexpr const char* kind = "float";
    static void read(float& v, const nlohmann::json& j, ReadContext& c) { v = detail::readFloat(j, c); }
    static nlohmann::json write(const float& v) { return v; }
    static bool assign(float& v, const Value& x) { return toFloat(x, v); }
    static void copy(float& d, const float& s, const RefRemap&) { d = s; }
    static int empty(const float&) { return 0; }
};

template <> struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static void read(bool& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_boolean()) c.fail("true or false");
        v = j.get<bool>();
    }
    static nlohmann::json write(const bool& v) { return v; }
    static bool assign(bool& v, const Value& x) { return toBool(x, v); }
    static void copy(bool& d, const bool& s, const RefRemap&) { d = s; }
    static int empty(const bool&) { return 0; }
};

template <> struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static void read(std::string& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_string()) c.fail("a string");
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
    static bool assign(std::string& v, const Value& x) { return toString(x, v); }
    static void copy(std::string& d, const std::string& s, const RefRemap&) { d = s; }
    static int empty(const std::string&) { return 0; }
};

template <int N> struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    // Components are stored as they are read, so a failure at component 1 leaves component 0
    // already changed.
    static void read(V& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array() || j.size() != N) c.fail("an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            const nlohmann::json& x = j[static_cast<size_t>(i)];
            if (!x.is_number()) c.fail("an array of " + std::to_string(N) + " numbers");
            const double d = x.get<double>();
            if (!detail::inFloatRange(d)) {
                // The index goes on the pointer so the message names the component. No pop
                // follows, since fail throws.
                c.push(std::to_string(i));
                c.fail("a number in float range");
            }
            v[i] = static_cast<float>(d);
        }
    }
    static nlohmann::json write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    // Vectors can't be set from a Value: the call is refused and the field stays as it was.
    static bool assign(V&, const Value&) { return false; }
    static void copy(V& d, const V& s, const RefRemap&) { d = s; }
    static int empty(const V&) { return 0; }
};
template <> struct FieldTraits<glm::vec2> : VecTraits<2> { static constexpr const char* kind = "vec2"; };
template <> struct FieldTraits<glm::vec3> : VecTraits<3> { static constexpr const char* kind = "vec3"; };
template <> struct FieldTraits<glm::vec4> : VecTraits<4> { static constexpr const char* kind = "vec4"; };

/// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldTraits<glm::quat> {
    static constexpr const char* kind = "rotation";
    static void read(glm::quat& v, const nlohmann::json& j, ReadContext& c) {
        // The angles go into a local first, so a bad array throws before the rotation is touched.
        glm::vec3 e{};
        VecTraits<3>::read(e, j, c);
        v = Transform::fromEuler(e);
    }
    static nlohmann::json write(const glm::quat& v) { return VecTraits<3>::write(Transform::toEuler(v)); }
    static bool assign(glm::quat&, const Value&) { return false; }
    static void copy(glm::quat& d, const glm::quat& s, const RefRemap&) { d = s; }
    static int empty(const glm::quat&) { return 0; }
};

/// Enumerations are read and written as their integer values.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "enum";
    static void read(E& v, const nlohmann::json& j, ReadContext& c) {
        v = static_cast<E>(detail::readInt(j, c, "an integer (enumeration value)"));
    }
    static nlohmann::json write(const E& v) { return static_cast<int>(v); }
    static bool assign(E& v, const Value& x) {
        // Converting into a local keeps v unchanged when the Value is not an integer.
        int i = 0;
        if (!toInt(x, i)) return false;
        v = static_cast<E>(i);
        return true;
    }
    static void copy(E& d, const E& s, const RefRemap&) { d = s; }
    static int empty(const E&) { return 0; }
};

/// References are object paths (see SceneLoader.h for how paths read inside a prefab); null leaves them
/// empty. A component reference takes the first component of its type on that object, which must have one.
template <class T> struct FieldTraits<Ref<T>> {
    static constexpr const char* kind = "ref";
    static void read(Ref<T>& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) c.fail("an object path (string) or null");
        const std::string path = j.get<std::string>();
        // The callback keeps the address of the field itself, so the field must neither move nor
        // be destroyed before the reference is resolved.
        Ref<T>* target = &v;
        std::string wanted = "an object";
        if constexpr (!std::is_same_v<T, GameObject>)
            if (TypeRegistry::isRegistered<T>()) wanted = "an object with a " + TypeRegistry::of<T>().name + " component";
        // Returns false when the object exists but has no T component, which is the case that the
        // wanted text describes. A null object empties the field and counts as success.
        c.deferReference(path, std::move(wanted), [target](GameObject* o) {
            if (!o) {
                target->reset();
                return true;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = o;
                return true;
            } else {
                T* t = o->getComponent<T>();
                *target = t;
                return t != nullptr;
            }
        });
    }
    // A component is written as the path of its object, so the output does not tell which of
    // several components of that type it was.
    static nlohmann::json write(const Ref<T>& v) {
        const T* t = v.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return t->path();
        else return t->object().path();
    }
    // If x gives no object reference, v keeps its value. An object without a T component empties v
    // and still returns true, unlike the callback in read.
    static bool assign(Ref<T>& v, const Value& x) {
        GameObject* o = nullptr;
        if (!toObject(x, o)) return false;
        if constexpr (std::is_same_v<T, GameObject>) v = o;
        else v = o ? o->getComponent<T>() : nullptr;
        return true;
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const RefRemap& remap) {
        T* t = s.get();
        // The remap decides what the copy points at, and an empty source skips it. The cast is
        // unchecked, so the remap must return a T when it is given one.
        d = t ? static_cast<T*>(remap(t)) : nullptr;
    }
    // Counts unset references: 1 here when empty, 0 for the plain kinds, and the sum over the
    // elements for lists.
    static int empty(const Ref<T>& v) { return v ? 0 : 1; }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<T>& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array()) c.fail("an array");
        v.clear();
        // Sized once before any element is read, because reference elements hand out their own
        // address for later filling. Growing the list element by element would move them and leave
        // those addresses dangling.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // With the index pushed, a problem in the third element of a field at "/items" is
            // reported at "/items/2".
            c.push(std::to_string(i));
            FieldTraits<T>::read(v[i], j[i], c);
            c.pop();
        }
    }
    static nlohmann::json write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& x : v) a.push_back(FieldTraits<T>::write(x));
        return a;
    }
    static bool assign(std::vector<T>&, const Value&) { return false; }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const RefRemap& remap) {
        // Clearing first means elements start fresh instead of keeping old contents. d and s must
        // be different lists, or the source would be emptied here.
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], remap);
    }
    // A list of three references with one unset gives 1; a list with no elements gives 0.
    static int empty(const std::vector<T>& v) {
        int n = 0;
        for (const T& x : v) n += FieldTraits<T>::empty(x);
        return n;
    }
};

template <class T> constexpr bool isReferenceField = false;
template <class T> constexpr bool isReferenceField<Ref<T>> = true;
// Looks through nested lists: a vector of vectors of Ref reduces to Ref and is true, while a
// vector of int reduces to int and is false.
template <class T> constexpr bool isReferenceField<std::vector<T>> = isReferenceField<T>;

} // namespace dig
