/*
 * Hands the operations without chance straight to ZelArray, while GetRandom, PopRandom and Shuffle
 * draw their indices from Engine::Random. The class has only static members and cannot be created.
 * It works on the caller's array through a SharedArray handle, which may be null.
 */
#pragma once
// The game's array operations: those of ZelArray, except that random picks and shuffles use the
// engine's uniform integer draw, so every index (and every order) is equally likely.
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/ZelArray.h"

namespace Velqor {

class ArrayEx {
public:
    template <typename T>
    using SharedArray = Zelkit::Utils::SharedArray<T>;

    ArrayEx() = delete;

    template <Zelkit::Utils::ObjectHandle T>
    static bool Contains(const SharedArray<T>& aSource, const T& aValue) {
        return ZelArray::Contains(aSource, aValue);
    }

    template <typename T>
    static void Add(SharedArray<T>& aSource, T aValue) {
        ZelArray::Add(aSource, std::move(aValue));
    }

    template <typename T>
    static bool RemoveAt(SharedArray<T>& aSource, int aDelIndex) {
        return ZelArray::RemoveAt(aSource, aDelIndex);
    }

    template <typename T>
    static T GetRandom(const SharedArray<T>& aSource) {
        // Must come before the draw, since an empty array has no index to pick. A real element can
        // equal the default value, so the result alone does not show that the array was empty.
        if (!aSource || aSource->empty()) return T{};
        return (*aSource)[UniformIndex(aSource->size())];
    }

    template <typename T>
    static T PopRandom(SharedArray<T>& aSource) {
        if (!aSource || aSource->empty()) return T{};
        return ZelArray::Pop(aSource, UniformIndex(aSource->size()));
    }

    template <typename T>
    static T First(const SharedArray<T>& aSource) {
        return ZelArray::First(aSource);
    }

    template <typename T>
    static T Last(const SharedArray<T>& aSource) {
        return ZelArray::Last(aSource);
    }

    template <typename T>
    static T PopFirst(SharedArray<T>& aSource) {
        return ZelArray::PopFirst(aSource);
    }

    template <typename T>
    static T PopLast(SharedArray<T>& aSource) {
        return ZelArray::PopLast(aSource);
    }

    template <typename T>
    static T Pop(SharedArray<T>& aSource, int aIndex) {
        return ZelArray::Pop(aSource, aIndex);
    }

    template <typename T>
    static SharedArray<T> Clone(const SharedArray<T>& aSource) {
        return ZelArray::Clone(aSource);
    }

    // Fisher-Yates: from the last element down, swap element i with one drawn from 0 to i.
    template <typename T>
    static void Shuffle(const SharedArray<T>& aSource) {
        // The const covers only the handle; the elements are reordered in place. Empty and
        // one-element arrays never enter the loop.
        if (!aSource) return;
        for (int i = static_cast<int>(aSource->size()) - 1; i > 0; --i) {
            // Four elements draw from 4, 3, then 2 positions, which gives 24 equally likely
            // orders. The draw must be able to return i itself; Swap then does nothing and the
            // element stays.
            Zelkit::Extensions::ListExtension::Swap(*aSource, i, Engine::Random::Range(0, i + 1));
        }
    }

    template <typename T>
    static void Swap(const SharedArray<T>& aSource, int aIndexA, int aIndexB) {
        ZelArray::Swap(aSource, aIndexA, aIndexB);
    }

private:
    using ZelArray = Zelkit::Utils::ZelArray;

    // The upper bound is excluded, so a count of 3 gives 0, 1 or 2. The count must be above zero.
    static int UniformIndex(std::size_t aCount) { return Engine::Random::Range(0, static_cast<int>(aCount)); }
};

} // namespace Velqor
