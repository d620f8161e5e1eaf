#pragma once
// The live list of a family's nodes. Adding raises EventNodeAdded before the node is counted;
// removing raises EventNodeRemoved before the node leaves. While the list is locked (as it should
// be while walking it), adds and removes are queued and replayed, in order, by the last Unlock.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Event.h"
#include "framework/core/PendingChange.h"
#include "framework/logging/Z.h"

namespace Zelkit::Core {

template <class T>
class ZelNodeList {
public:
    using NodeChangeDelegate = std::function<void(const std::shared_ptr<T>& aNode)>;

    Event<const std::shared_ptr<T>&> EventNodeAdded;
    Event<const std::shared_ptr<T>&> EventNodeRemoved;

    ZelNodeList() = default;
    ZelNodeList(const ZelNodeList&) = delete;
    ZelNodeList& operator=(const ZelNodeList&) = delete;

    // Room for that many nodes, so that adding them allocates nothing.
    void Reserve(std::size_t aCount) { _nodes.reserve(aCount); }

    // The node at that position; null, with an assertion, outside the list.
    const std::shared_ptr<T>& Item(int aIndex) const {
        if (aIndex < 0 || aIndex >= Count()) {
            Z::Assert(true, Z::Format("Node index {0} is outside the list of {1}.", aIndex, Count()), "ZelNodeList");
            return kNone;
        }
        return _nodes[static_cast<std::size_t>(aIndex)];
    }
    int Count() const { return static_cast<int>(_nodes.size()); }
    bool IsLocked() const { return _lockCount > 0; }

    void Add(std::shared_ptr<T> aNode) {
        if (IsLocked()) {
            _pending.push_back({std::move(aNode), PendingChange::Add});
            return;
        }
        EventNodeAdded.Invoke(aNode);
        _nodes.push_back(std::move(aNode));
    }

    // A node that is not in the list is left alone.
    void Remove(const std::shared_ptr<T>& aNode) {
        if (IsLocked()) {
            _pending.push_back({aNode, PendingChange::Remove});
            return;
        }
        if (Find(aNode) == _nodes.end()) return;
        std::shared_ptr<T> node = aNode;  // the caller's reference may be the list's own entry
        EventNodeRemoved.Invoke(node);
        auto at = Find(node);  // the listeners may have changed the list
        if (at != _nodes.end()) _nodes.erase(at);
    }

    void Lock() { ++_lockCount; }
    void Unlock() {
        if (--_lockCount > 0) return;
        _lockCount = 0;
        ApplyPending();
    }
    // Replays the queued changes in order (nothing while locked). Every entry is replayed even when
    // a listener fails; the first failure is passed on after.
    void ApplyPending() {
        std::exception_ptr failure;
        while (!_pending.empty() && !IsLocked()) {
            Pending entry = std::move(_pending.front());
            _pending.erase(_pending.begin());
            try {
                if (entry.change == PendingChange::Add) Add(std::move(entry.node));
                else Remove(entry.node);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    }

private:
    struct Pending {
        std::shared_ptr<T> node;
        PendingChange change;
    };

    typename std::vector<std::shared_ptr<T>>::iterator Find(const std::shared_ptr<T>& aNode) {
        for (auto it = _nodes.begin(); it != _nodes.end(); ++it)
            if (*it == aNode) return it;
        return _nodes.end();
    }

    static inline const std::shared_ptr<T> kNone;

    std::vector<std::shared_ptr<T>> _nodes;
    std::vector<Pending> _pending;
    int _lockCount = 0;
};

} // namespace Zelkit::Core
