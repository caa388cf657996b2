#pragma once
// Weak references to engine objects. Scene objects are owned by the World; anything that
// may outlive the object it points at (a pooled projectile's target, a delayed callback)
// holds a Handle, which reads as null once the object has been destroyed.

#include <memory>

namespace sh {

// Shared by an object and every Handle to it; flips to false on destruction.
using AliveToken = std::shared_ptr<bool>;

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object, const AliveToken& token) : ptr_(object), alive_(token) {}
    template <typename U>
    Handle(const Handle<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    T* Get() const {
        auto token = alive_.lock();
        return token && *token ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }

private:
    template <typename U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace sh
