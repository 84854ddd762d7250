#pragma once
// How each kind of field is read from scene data, written to the state dump, set by name and copied.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace dig {

template <class T, class = void> struct FieldTraits; // unsupported field types fail to compile here

template <> struct FieldTraits<int> {
    static constexpr const char* kind = "int";
    static void read(int& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_number_integer()) v = j.get<int>();
        else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>())))
            v = static_cast<int>(j.get<double>());
        else c.fail("an integer");
    }
    static nlohmann::json write(const int& v) { return v; }
    static bool assign(int& v, const Value& x) { return toInt(x, v); }
    static void copy(int& d, const int& s, const RefRemap&) { d = s; }
    static int empty(const int&) { return 0; }
};

template <> struct FieldTraits<float> {
    static constexpr const char* kind = "float";
    static void read(float& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_number()) c.fail("a number");
        v = j.get<float>();
    }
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
    static void read(V& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array() || j.size() != N) c.fail("an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) c.fail("an array of " + std::to_string(N) + " numbers");
            v[i] = j[static_cast<size_t>(i)].template get<float>();
        }
    }
    static nlohmann::json write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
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
        if (!j.is_number_integer()) c.fail("an integer (enumeration value)");
        v = static_cast<E>(j.get<int>());
    }
    static nlohmann::json write(const E& v) { return static_cast<int>(v); }
    static bool assign(E& v, const Value& x) {
        int i = 0;
        if (!toInt(x, i)) return false;
        v = static_cast<E>(i);
        return true;
    }
    static void copy(E& d, const E& s, const RefRemap&) { d = s; }
    static int empty(const E&) { return 0; }
};

/// References are object paths from the scene root ("Level1/Excavator"); "" or null leaves them empty.
/// A component reference takes the first component of its type on that object.
template <class T> struct FieldTraits<Ref<T>> {
    static constexpr const char* kind = "ref";
    static void read(Ref<T>& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) c.fail("an object path (string) or null");
        const std::string path = j.get<std::string>();
        Ref<T>* target = &v;
        c.deferReference(path, [target](GameObject* o) {
            if (!o) {
                target->reset();
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) *target = o;
            else *target = o->getComponent<T>();
        });
    }
    static nlohmann::json write(const Ref<T>& v) {
        const T* t = v.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return t->path();
        else return t->object().path();
    }
    static bool assign(Ref<T>& v, const Value& x) {
        GameObject* o = nullptr;
        if (!toObject(x, o)) return false;
        if constexpr (std::is_same_v<T, GameObject>) v = o;
        else v = o ? o->getComponent<T>() : nullptr;
        return true;
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const RefRemap& remap) {
        T* t = s.get();
        d = t ? static_cast<T*>(remap(t)) : nullptr;
    }
    static int empty(const Ref<T>& v) { return v ? 0 : 1; }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<T>& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array()) c.fail("an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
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
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], remap);
    }
    static int empty(const std::vector<T>& v) {
        int n = 0;
        for (const T& x : v) n += FieldTraits<T>::empty(x);
        return n;
    }
};

template <class T> constexpr bool isReferenceField = false;
template <class T> constexpr bool isReferenceField<Ref<T>> = true;
template <class T> constexpr bool isReferenceField<std::vector<T>> = isReferenceField<T>;

} // namespace dig
