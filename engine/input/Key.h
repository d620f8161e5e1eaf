#pragma once
// Keyboard keys the engine reports, independent of the platform's key codes.
#include <optional>
#include <string_view>

namespace Engine {

enum class Key {
    Space,
    Escape,
    Return,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

// The key's name as data files spell it: "Space", "LeftArrow", "A", "Digit0", "F1".
std::string_view KeyName(Key aKey);
// The key with that name (exact spelling); none for an unknown name.
std::optional<Key> KeyFromName(std::string_view aName);

} // namespace Engine
