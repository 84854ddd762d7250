#pragma once
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/TypeInfo.h"

namespace dig {

template <class T> class TypeBuilder;

/// Every component type of the program, registered at start-up by DIG_REGISTER_TYPE in its source file.
class TypeRegistry {
public:
    static TypeRegistry& global();

    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& all() const { return types_; }

    /// The registered info of T; aborts with a message when T was never registered.
    template <class T> static const TypeInfo& of() {
        if (!Slot<T>::info) missing(typeid(T).name());
        return *Slot<T>::info;
    }
    template <class T> static bool isRegistered() { return Slot<T>::info != nullptr; }

    template <class T> bool add(const char* name, void (*describe)(TypeBuilder<T>&));

private:
    template <class T> struct Slot {
        static inline const TypeInfo* info = nullptr;
    };
    [[noreturn]] static void missing(const char* typeName);
    TypeInfo& make(const char* name);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

} // namespace dig
