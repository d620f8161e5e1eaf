#pragma once
// Operations on growable lists. Picks and pops on an empty list, or at an index outside the list,
// give a default-constructed element and leave the list as it was.
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/utils/ZelRandom.h"

namespace Zelkit::Extensions {

class ListExtension {
public:
    ListExtension() = delete;

    // The element at ZelRandom::Range(0, count - 1).
    template <typename T>
    static T GetRandom(const std::vector<T>& aSource) {
        if (aSource.empty()) return T{};
        return aSource[RandomIndex(aSource.size())];
    }

    template <typename T>
    static T PopRandom(std::vector<T>& aSource) {
        if (aSource.empty()) return T{};
        return Pop(aSource, RandomIndex(aSource.size()));
    }

    template <typename T>
    static T First(const std::vector<T>& aSource) {
        return aSource.empty() ? T{} : aSource.front();
    }

    template <typename T>
    static T Last(const std::vector<T>& aSource) {
        return aSource.empty() ? T{} : aSource.back();
    }

    template <typename T>
    static T PopFirst(std::vector<T>& aSource) {
        return Pop(aSource, 0);
    }

    template <typename T>
    static T PopLast(std::vector<T>& aSource) {
        return Pop(aSource, static_cast<int>(aSource.size()) - 1);
    }

    // Removes and returns the element at aIndex; the elements after it move down.
    template <typename T>
    static T Pop(std::vector<T>& aSource, int aIndex) {
        if (!IsIndex(aSource, aIndex)) return T{};
        T item = std::move(aSource[aIndex]);
        aSource.erase(aSource.begin() + aIndex);
        return item;
    }

    // A new list of the same elements; elements that are pointers keep pointing at the same objects.
    template <typename T>
    static std::vector<T> Clone(const std::vector<T>& aSource) {
        return aSource;
    }

    // From the last element down: swap element i with one at ZelRandom::Range(0, i). The rounding of
    // that draw makes some orders a little more likely than others, which is accepted.
    template <typename T>
    static void Shuffle(std::vector<T>& aList) {
        for (int i = static_cast<int>(aList.size()) - 1; i > 0; --i) {
            SwapElements(aList, i, Utils::ZelRandom::Range(0, i));
        }
    }

    // Nothing happens for equal indices or an index outside the list.
    template <typename T>
    static void Swap(std::vector<T>& aList, int aIndexA, int aIndexB) {
        if (aIndexA == aIndexB || !IsIndex(aList, aIndexA) || !IsIndex(aList, aIndexB)) return;
        SwapElements(aList, aIndexA, aIndexB);
    }

private:
    template <typename T>
    static bool IsIndex(const std::vector<T>& aSource, int aIndex) {
        return aIndex >= 0 && static_cast<std::size_t>(aIndex) < aSource.size();
    }

    static int RandomIndex(std::size_t aCount) { return Utils::ZelRandom::Range(0, static_cast<int>(aCount) - 1); }

    template <typename T>
    static void SwapElements(std::vector<T>& aList, int aIndexA, int aIndexB) {
        using std::swap;
        swap(aList[aIndexA], aList[aIndexB]);
    }
};

} // namespace Zelkit::Extensions
