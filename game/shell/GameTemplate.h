#pragma once
// The game template's name and version; joined, they open the start-up log.
namespace Velqor {

struct GameTemplate {
    static constexpr const char* Name = "Game Template";
    static constexpr const char* Version = "1.2.1";
};

} // namespace Velqor
