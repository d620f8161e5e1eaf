#pragma once
// Operations on shared fixed-length arrays. Picks and pops on an empty (or null) array, or at an
// index outside it, give a default-constructed element and leave the array as it was.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/logging/Z.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/SharedArray.h"
#include "framework/utils/ZelRandom.h"

namespace Zelkit::Utils {

template <typename T>
struct IsSharedPointer : std::false_type {};
template <typename T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

// Element types whose equality is object identity.
template <typename T>
concept ObjectHandle = std::is_pointer_v<T> || IsSharedPointer<T>::value;

class ZelArray {
public:
    ZelArray() = delete;

    // Index of the first element for which aClosure is true; -1 when there is none.
    template <typename T, typename Predicate>
    static int FindIndex(const SharedArray<T>& aSource, Predicate aClosure) {
        for (std::size_t i = 0; i < Count(aSource); ++i) {
            if (aClosure((*aSource)[i])) return static_cast<int>(i);
        }
        return -1;
    }

    // True when some element is the very object aValue points at.
    template <ObjectHandle T>
    static bool Contains(const SharedArray<T>& aSource, const T& aValue) {
        return FindIndex(aSource, [&](const T& aElement) { return aElement == aValue; }) >= 0;
    }

    // Repoints aSource at a new array one longer, with aValue last.
    template <typename T>
    static void Add(SharedArray<T>& aSource, T aValue) {
        auto grown = MakeSharedArray<T>();
        grown->reserve(Count(aSource) + 1);
        if (aSource) grown->assign(aSource->begin(), aSource->end());
        grown->push_back(std::move(aValue));
        aSource = std::move(grown);
    }

    // Repoints aSource at a new array without the element at aDelIndex. An index outside the array
    // is reported and leaves aSource as it was; the result tells whether an element was removed.
    template <typename T>
    static bool RemoveAt(SharedArray<T>& aSource, int aDelIndex) {
        if (!IsIndex(aSource, aDelIndex)) {
            Core::Z::Error(
                Core::Z::Format("RemoveAt: index {} is outside the array of length {}", aDelIndex, Count(aSource)),
                "ZelArray");
            return false;
        }
        auto shrunk = MakeSharedArray<T>();
        shrunk->reserve(aSource->size() - 1);
        shrunk->insert(shrunk->end(), aSource->begin(), aSource->begin() + aDelIndex);
        shrunk->insert(shrunk->end(), aSource->begin() + aDelIndex + 1, aSource->end());
        aSource = std::move(shrunk);
        return true;
    }

    // The element at ZelRandom::Range(0, length - 1).
    template <typename T>
    static T GetRandom(const SharedArray<T>& aSource) {
        return aSource ? Extensions::ListExtension::GetRandom(*aSource) : T{};
    }

    template <typename T>
    static T PopRandom(SharedArray<T>& aSource) {
        if (Count(aSource) == 0) return T{};
        return Pop(aSource, ZelRandom::Range(0, static_cast<int>(aSource->size()) - 1));
    }

    template <typename T>
    static T First(const SharedArray<T>& aSource) {
        return aSource ? Extensions::ListExtension::First(*aSource) : T{};
    }

    template <typename T>
    static T Last(const SharedArray<T>& aSource) {
        return aSource ? Extensions::ListExtension::Last(*aSource) : T{};
    }

    template <typename T>
    static T PopFirst(SharedArray<T>& aSource) {
        return Pop(aSource, 0);
    }

    template <typename T>
    static T PopLast(SharedArray<T>& aSource) {
        return Pop(aSource, static_cast<int>(Count(aSource)) - 1);
    }

    // The element at aIndex, then RemoveAt of it.
    template <typename T>
    static T Pop(SharedArray<T>& aSource, int aIndex) {
        if (!IsIndex(aSource, aIndex)) return T{};
        T item = (*aSource)[aIndex];
        RemoveAt(aSource, aIndex);
        return item;
    }

    // A new array of the same elements (an empty one for a null array).
    template <typename T>
    static SharedArray<T> Clone(const SharedArray<T>& aSource) {
        return aSource ? MakeSharedArray<T>(*aSource) : MakeSharedArray<T>();
    }

    // In place, so every holder of the array sees the new order.
    template <typename T>
    static void Shuffle(const SharedArray<T>& aSource) {
        if (aSource) Extensions::ListExtension::Shuffle(*aSource);
    }

    // Nothing happens for equal indices or an index outside the array.
    template <typename T>
    static void Swap(const SharedArray<T>& aSource, int aIndexA, int aIndexB) {
        if (aSource) Extensions::ListExtension::Swap(*aSource, aIndexA, aIndexB);
    }

private:
    template <typename T>
    static std::size_t Count(const SharedArray<T>& aSource) {
        return aSource ? aSource->size() : 0;
    }

    template <typename T>
    static bool IsIndex(const SharedArray<T>& aSource, int aIndex) {
        return aIndex >= 0 && static_cast<std::size_t>(aIndex) < Count(aSource);
    }
};

} // namespace Zelkit::Utils
