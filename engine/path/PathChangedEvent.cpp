/*
 * Keeps the listeners in the order added and finds each again by its token, both to remove it and
 * to check during a call that it is still listed.
 */
#include "engine/path/PathChangedEvent.h"

#include <algorithm>

namespace Engine {

PathChangedEvent::Token PathChangedEvent::Add(Listener aListener) {
    // Tokens count up from 1 and a removed one is not handed out again, so 0 matches no listener.
    Token token = _nextToken++;
    _entries.push_back({token, std::move(aListener)});
    return token;
}

bool PathChangedEvent::Remove(Token aToken) {
    return std::erase_if(_entries, [aToken](const Entry& aEntry) { return aEntry.token == aToken; }) > 0;
}

void PathChangedEvent::Invoke() {
    // Listeners may change the list: call from a copy, skipping any removed meanwhile.
    std::vector<Entry> snapshot = _entries;
    for (Entry& entry : snapshot)
        if (Contains(entry.token)) entry.listener();
}

bool PathChangedEvent::Contains(Token aToken) const {
    return std::any_of(_entries.begin(), _entries.end(), [aToken](const Entry& aEntry) { return aEntry.token == aToken; });
}

} // namespace Engine
