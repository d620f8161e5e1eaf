#pragma once
// The kinds of flying labels the game spawns; their names are the pool kinds of the labels view.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/FieldCodec.h"

namespace Velqor {

enum class LabelKind : std::int32_t { Default = 0, Coin = 1 };

} // namespace Velqor

namespace Engine {
template <>
struct EnumNames<Velqor::LabelKind> {
    static constexpr std::array<std::pair<Velqor::LabelKind, std::string_view>, 2> entries{
        {{Velqor::LabelKind::Default, "Default"}, {Velqor::LabelKind::Coin, "Coin"}}};
};
} // namespace Engine
