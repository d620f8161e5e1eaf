/*
 * Pairs a plain pointer with a weak reference to the object's life token; Reset sets both
 * together, and reads go through Get, which checks the token first.
 */
#pragma once
// Weak handle to a world-owned object: reads as null once the object is destroyed.
#include <memory>

#include "engine/core/Object.h"

namespace Engine {

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* aObject) { Reset(aObject); }

    T* Get() const { return _life.expired() ? nullptr : _object; }
    T* operator->() const { return Get(); }
    // Needs a live object: test the handle before dereferencing.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Two handles whose objects are both gone compare equal, as null.
    bool operator==(const ObjectRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

    void Reset(T* aObject = nullptr) {
        _object = aObject;
        _life = aObject ? static_cast<const Object*>(aObject)->LifeToken() : std::weak_ptr<void>();
    }
    ObjectRef& operator=(T* aObject) {
        Reset(aObject);
        return *this;
    }

private:
    T* _object = nullptr;
    std::weak_ptr<void> _life;
};

} // namespace Engine
