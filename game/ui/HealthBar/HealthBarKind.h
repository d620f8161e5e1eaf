#pragma once
// Whose bar a name tag is: the player's own (it blinks when low) or an opponent's.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/FieldCodec.h"

namespace Velqor {

enum class HealthBarKind : std::int32_t { Player = 0, Enemy = 1 };

} // namespace Velqor

namespace Engine {
template <>
struct EnumNames<Velqor::HealthBarKind> {
    static constexpr std::array<std::pair<Velqor::HealthBarKind, std::string_view>, 2> entries{
        {{Velqor::HealthBarKind::Player, "Player"}, {Velqor::HealthBarKind::Enemy, "Enemy"}}};
};
} // namespace Engine
