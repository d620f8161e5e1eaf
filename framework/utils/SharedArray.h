#pragma once
// A fixed-length array shared by reference: every holder of the pointer sees the same elements.
// Operations that change the length build a new array and repoint the caller's variable, so other
// holders keep the old array as it was.
#include <memory>
#include <vector>

namespace Zelkit::Utils {

template <typename T>
using SharedArray = std::shared_ptr<std::vector<T>>;

template <typename T>
SharedArray<T> MakeSharedArray(std::vector<T> aElements = {}) {
    return std::make_shared<std::vector<T>>(std::move(aElements));
}

} // namespace Zelkit::Utils
