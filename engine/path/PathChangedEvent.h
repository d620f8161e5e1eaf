#pragma once
// The listeners told when a path is rebuilt, called in the order added. Adding or removing a
// listener while they are being called is safe: one added waits for the next rebuild, one removed
// is not called again. Its calls match the framework's multicast event, so it can give way to an
// engine-wide event type without changes at the call sites.
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class PathChangedEvent {
public:
    using Token = std::uint64_t;
    using Listener = std::function<void()>;

    PathChangedEvent() = default;
    PathChangedEvent(const PathChangedEvent&) = delete;
    PathChangedEvent& operator=(const PathChangedEvent&) = delete;

    // Returns the token that removes this listener.
    Token Add(Listener aListener);
    // False when no listener has this token.
    bool Remove(Token aToken);
    void Invoke();
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    bool Contains(Token aToken) const;

    std::vector<Entry> _entries;
    Token _nextToken = 1;
};

} // namespace Engine
