#pragma once
#include <memory>

namespace dig {

/// Base of everything a scene holds (objects and components). It owns a small life token that weak
/// references share: when the thing is destroyed the token reads empty, so a reference never dangles.
class Object {
public:
    Object() : life_(std::make_shared<Object*>(this)) {}
    virtual ~Object() { *life_ = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] const std::shared_ptr<Object*>& lifeToken() const { return life_; }

private:
    std::shared_ptr<Object*> life_;
};

/// Weak reference to a scene object or component: reads as empty once the target is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? static_cast<const Object*>(target)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : life_(other.token()) {}

    /// The target, or nullptr once it is destroyed (or never set).
    [[nodiscard]] T* get() const { return life_ && *life_ ? static_cast<T*>(*life_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { life_.reset(); }
    /// True when the reference was set at some point, even if the target has gone since.
    [[nodiscard]] bool wasSet() const { return life_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<Object*>& token() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<Object*> life_;
};

} // namespace dig
