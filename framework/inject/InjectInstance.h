#pragma once
// An object as the injection container holds and hands it out, in one of three ways:
// - shared: made by the container, or given to it as a shared pointer; the holders share it;
// - watched: an engine object (a scene component), which the engine owns; it reads as null once
//   the engine has destroyed it;
// - borrowed: anything else given by plain pointer (the container itself); whoever gave it keeps
//   it alive for as long as it is handed out.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Zelkit::Inject {

class InjectInstance {
public:
    InjectInstance() = default;

    template <class T>
    static InjectInstance Shared(std::shared_ptr<T> aObject) {
        static_assert(!std::is_base_of_v<Engine::Object, T>, "the engine owns its objects: pass them by pointer");
        InjectInstance instance;
        instance._object = const_cast<std::remove_const_t<T>*>(aObject.get());
        instance._shared = std::move(aObject);
        instance._isSet = instance._object != nullptr;
        return instance;
    }

    template <class T>
    static InjectInstance Of(T* aObject) {
        InjectInstance instance;
        instance._object = const_cast<std::remove_const_t<T>*>(aObject);
        instance._isSet = aObject != nullptr;
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            if (aObject != nullptr) instance._life = static_cast<const Engine::Object*>(aObject)->LifeToken();
            instance._isWatched = true;
        }
        return instance;
    }

    // Whether an object was given (a watched one may have been destroyed since).
    bool IsSet() const { return _isSet; }
    // The object, or null when none was given or the engine has destroyed it.
    void* Get() const { return _isWatched && _life.expired() ? nullptr : _object; }
    // The object as a shared pointer: owning when shared, otherwise a non-owning alias.
    std::shared_ptr<void> Share() const { return std::shared_ptr<void>(_shared, Get()); }

    // The same object seen through another pointer type (aCast adjusts the address).
    InjectInstance Cast(void* (*aCast)(void*)) const {
        InjectInstance cast = *this;
        if (_object != nullptr) cast._object = aCast(_object);
        return cast;
    }

private:
    void* _object = nullptr;
    std::shared_ptr<void> _shared;
    std::weak_ptr<void> _life;
    bool _isSet = false;
    bool _isWatched = false;
};

} // namespace Zelkit::Inject
