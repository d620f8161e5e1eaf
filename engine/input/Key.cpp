/*
 * Translates between keys and their names through one table indexed by the enum's value.
 */
#include "engine/input/Key.h"

#include <array>

namespace Engine {
namespace {

// Must list the names in the order of Key, since both lookups treat the position as the enum
// value: index 7 is "A" and Key::A.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space", "Escape", "Return", "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

} // namespace

std::string_view KeyName(Key aKey) { return kNames[static_cast<std::size_t>(aKey)]; }

std::optional<Key> KeyFromName(std::string_view aName) {
    // Compares exactly, so "a" does not find Key::A.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == aName) return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace Engine
