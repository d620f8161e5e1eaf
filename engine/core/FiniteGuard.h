#pragma once
// Refuses non-finite numbers handed to an owner's setters, so a NaN neither sticks for good nor
// reaches an undefined conversion: the caller keeps its last good value, and the first refusal of
// each field is logged with the owner (later ones are quiet, as a setter may be called per frame).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/math/Finite.h"

namespace Engine {

class FiniteGuard {
public:
    // aField is the setter's own small index (0..31), aName what the log calls it.
    template <class T>
    bool Accept(const T& aValue, unsigned aField, std::string_view aName, const Object* aOwner) {
        if (IsFinite(aValue)) return true;
        const std::uint32_t bit = 1u << aField;
        if ((_reported & bit) == 0) {
            _reported |= bit;
            Log::Error(std::string(aName) + ": not a finite number; refused, the last value stays", aOwner);
        }
        return false;
    }

private:
    std::uint32_t _reported = 0;
};

} // namespace Engine
