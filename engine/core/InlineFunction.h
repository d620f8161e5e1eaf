#pragma once
// A callable kept in a fixed room inside the object: like a move-only std::function, but never on
// the heap, so storing a callback allocates nothing whatever it captures. A callable larger than
// the room is refused when the code is compiled.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Room = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // An empty std::function or a null function pointer makes an empty InlineFunction.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& aCallable) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Room, "the callable does not fit in the InlineFunction's room");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the callable is over-aligned");
        if constexpr (std::is_constructible_v<bool, const Stored&>)
            if (!static_cast<bool>(aCallable)) return;
        ::new (static_cast<void*>(_room)) Stored(std::forward<F>(aCallable));
        _ops = &kOps<Stored>;
    }

    InlineFunction(InlineFunction&& aOther) noexcept { TakeFrom(aOther); }
    InlineFunction& operator=(InlineFunction&& aOther) noexcept {
        if (this != &aOther) {
            Reset();
            TakeFrom(aOther);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... aArgs) const { return _ops->call(_room, std::forward<Args>(aArgs)...); }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*moveTo)(void* aFrom, void* aTo);  // constructs in aTo and destroys aFrom
        void (*destroy)(void*);
    };

    template <class Stored>
    static constexpr Ops kOps{
        [](void* aRoom, Args&&... aArgs) -> R { return (*static_cast<Stored*>(aRoom))(std::forward<Args>(aArgs)...); },
        [](void* aFrom, void* aTo) {
            ::new (aTo) Stored(std::move(*static_cast<Stored*>(aFrom)));
            static_cast<Stored*>(aFrom)->~Stored();
        },
        [](void* aRoom) { static_cast<Stored*>(aRoom)->~Stored(); },
    };

    void TakeFrom(InlineFunction& aOther) noexcept {
        if (!aOther._ops) return;
        aOther._ops->moveTo(aOther._room, _room);
        _ops = std::exchange(aOther._ops, nullptr);
    }

    void Reset() {
        if (_ops) std::exchange(_ops, nullptr)->destroy(_room);
    }

    alignas(std::max_align_t) mutable std::byte _room[Room];
    const Ops* _ops = nullptr;
};

} // namespace Engine
