#pragma once
// Free nodes of one type, so that entities that come and go do not allocate nodes once warmed up.
// Nodes are made in blocks, side by side in memory, and handed out in address order, so a walk over
// a node list reads its nodes one after another rather than from all over the heap. A node held
// elsewhere keeps its block alive.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Zelkit::Core {

template <class T>
class ZelNodePool {
public:
    static constexpr std::size_t kBlockSize = 64;

    // The first block is made with the pool, so the first nodes handed out in play allocate nothing.
    ZelNodePool() { AddBlock(); }

    // The most recently returned free node, or the next node of a new block when there is none.
    std::shared_ptr<T> Get() {
        if (_availList.empty()) AddBlock();
        std::shared_ptr<T> node = std::move(_availList.back());
        _availList.pop_back();
        return node;
    }
    void Add(std::shared_ptr<T> aNode) { _availList.push_back(std::move(aNode)); }

private:
    void AddBlock() {
        _availList.reserve(_availList.size() + kBlockSize);
        std::shared_ptr<T[]> block = std::make_shared<T[]>(kBlockSize);
        for (std::size_t i = kBlockSize; i-- > 0;) _availList.push_back(std::shared_ptr<T>(block, &block[i]));
    }

    std::vector<std::shared_ptr<T>> _availList;
};

} // namespace Zelkit::Core
