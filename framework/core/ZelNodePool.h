#pragma once
// Free nodes of one type, so that entities that come and go do not allocate nodes once warmed up.
#include <memory>
#include <utility>
#include <vector>

namespace Zelkit::Core {

template <class T>
class ZelNodePool {
public:
    // The most recently returned free node, or a new one when there is none.
    std::shared_ptr<T> Get() {
        if (_availList.empty()) return std::make_shared<T>();
        std::shared_ptr<T> node = std::move(_availList.back());
        _availList.pop_back();
        return node;
    }
    void Add(std::shared_ptr<T> aNode) { _availList.push_back(std::move(aNode)); }

private:
    std::vector<std::shared_ptr<T>> _availList;
};

} // namespace Zelkit::Core
