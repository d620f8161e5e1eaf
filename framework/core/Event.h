#pragma once
// A multicast event. Listeners run in subscription order. Adding or removing a listener while the
// event is being raised is safe: a listener removed during a raise is not called after its removal,
// one added during a raise is first called by the next raise.
//
// An object's member handler is added and removed by object and member, as delegates compare:
//   EventClick.Add(this, &LobbyView::ClickHandler);  ...  EventClick.Remove(this, &LobbyView::ClickHandler);
// A free function is added and removed by its address; any other callable returns a token:
//   auto token = EventClick.Add([&] { ... });  ...  EventClick.Remove(token);
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zelkit {

template <class... TArgs>
class Event {
public:
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class TObject, class TOwner>
        requires std::is_base_of_v<TOwner, TObject>
    void Add(TObject* aObject, void (TOwner::*aHandler)(TArgs...)) {
        Subscribe(MemberKey(static_cast<TOwner*>(aObject), aHandler), &CallMember<TOwner>, {});
    }

    // Removes the most recent subscription of this object and member; false when there is none.
    template <class TObject, class TOwner>
        requires std::is_base_of_v<TOwner, TObject>
    bool Remove(TObject* aObject, void (TOwner::*aHandler)(TArgs...)) {
        return Unsubscribe(MemberKey(static_cast<TOwner*>(aObject), aHandler));
    }

    void Add(void (*aFunction)(TArgs...)) { Subscribe(MemberKey(nullptr, aFunction), &CallFunction, {}); }
    bool Remove(void (*aFunction)(TArgs...)) { return Unsubscribe(MemberKey(nullptr, aFunction)); }

    template <class TCallable>
        requires std::invocable<TCallable&, TArgs&...> && (!std::is_pointer_v<std::decay_t<TCallable>>)
    Token Add(TCallable&& aCallable) {
        Key key;
        key.token = _nextToken++;
        Subscribe(key, &CallCallable, std::function<void(TArgs...)>(std::forward<TCallable>(aCallable)));
        return key.token;
    }

    bool Remove(Token aToken) {
        Key key;
        key.token = aToken;
        return aToken != 0 && Unsubscribe(key);
    }

    void Clear() {
        _added.clear();
        if (_raising == 0) {
            _listeners.clear();
            return;
        }
        for (Listener& listener : _listeners) listener.removed = true;
        _hasRemoved = true;
    }

    // Room for that many listeners, so that subscribing them allocates nothing.
    void Reserve(std::size_t aCount) { _listeners.reserve(aCount); }

    // Listeners that are still subscribed.
    std::size_t Count() const {
        std::size_t count = _added.size();
        for (const Listener& listener : _listeners) count += listener.removed ? 0 : 1;
        return count;
    }

    void Invoke(TArgs... aArgs) {
        RaiseScope scope(*this);
        // The list keeps its elements during a raise: additions wait in _added, removals only mark.
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Listener& listener = _listeners[i];
            if (!listener.removed) listener.call(listener, aArgs...);
        }
    }

private:
    // Member pointers are compared by their bytes, kept with the type they were made from.
    using MemberBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Key {
        const void* object = nullptr;
        const std::type_info* memberType = nullptr;
        MemberBytes member{};
        Token token = 0;

        bool operator==(const Key& aOther) const {
            return object == aOther.object && token == aOther.token && member == aOther.member &&
                   (memberType == aOther.memberType || (memberType && aOther.memberType && *memberType == *aOther.memberType));
        }
    };

    struct Listener {
        Key key;
        void (*call)(const Listener&, TArgs&...);
        std::function<void(TArgs...)> callable;
        bool removed = false;
    };

    class RaiseScope {
    public:
        explicit RaiseScope(Event& aEvent) : _event(aEvent) { ++_event._raising; }
        ~RaiseScope() {
            if (--_event._raising == 0) _event.Settle();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Event& _event;
    };

    template <class TMember>
    static Key MemberKey(const void* aObject, TMember aMember) {
        static_assert(sizeof(TMember) <= sizeof(MemberBytes), "member pointer larger than expected");
        Key key;
        key.object = aObject;
        key.memberType = &typeid(TMember);
        std::memcpy(key.member.data(), &aMember, sizeof(TMember));
        return key;
    }

    template <class TMember>
    static TMember StoredMember(const Listener& aListener) {
        TMember member;
        std::memcpy(&member, aListener.key.member.data(), sizeof(TMember));
        return member;
    }

    template <class TOwner>
    static void CallMember(const Listener& aListener, TArgs&... aArgs) {
        auto* owner = static_cast<TOwner*>(const_cast<void*>(aListener.key.object));
        (owner->*StoredMember<void (TOwner::*)(TArgs...)>(aListener))(aArgs...);
    }

    static void CallFunction(const Listener& aListener, TArgs&... aArgs) {
        StoredMember<void (*)(TArgs...)>(aListener)(aArgs...);
    }

    static void CallCallable(const Listener& aListener, TArgs&... aArgs) { aListener.callable(aArgs...); }

    void Subscribe(const Key& aKey, void (*aCall)(const Listener&, TArgs&...), std::function<void(TArgs...)> aCallable) {
        std::vector<Listener>& target = _raising > 0 ? _added : _listeners;
        target.push_back(Listener{aKey, aCall, std::move(aCallable), false});
    }

    bool Unsubscribe(const Key& aKey) {
        for (std::size_t i = _added.size(); i-- > 0;)
            if (_added[i].key == aKey) {
                _added.erase(_added.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        for (std::size_t i = _listeners.size(); i-- > 0;) {
            Listener& listener = _listeners[i];
            if (listener.removed || !(listener.key == aKey)) continue;
            if (_raising > 0) {
                listener.removed = true;
                _hasRemoved = true;
            } else {
                _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }

    // After the outermost raise: drop the removed listeners and let the added ones join.
    void Settle() {
        if (_hasRemoved) {
            std::erase_if(_listeners, [](const Listener& aListener) { return aListener.removed; });
            _hasRemoved = false;
        }
        if (_added.empty()) return;
        for (Listener& listener : _added) _listeners.push_back(std::move(listener));
        _added.clear();
    }

    std::vector<Listener> _listeners;
    std::vector<Listener> _added;  // subscribed during a raise
    int _raising = 0;
    bool _hasRemoved = false;
    Token _nextToken = 1;
};

} // namespace Zelkit
