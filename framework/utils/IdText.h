#pragma once
// The text form of an id of any type, for APIs keyed by "a string, an enum or a number" (pool
// names, tracked events, ad places, remote-config keys): a string as it is, an enum by its name
// (its data-file name from EnumNames, else a ToString found beside it, else its digits), an integer
// by its decimal digits, anything else as fmt writes it.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/FieldCodec.h"

namespace Zelkit::Utils {

template <class T>
std::string IdText(const T& aId) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(aId));
    } else if constexpr (Engine::NamedEnum<T>) {
        for (const auto& [value, name] : Engine::EnumNames<T>::entries)
            if (value == aId) return std::string(name);
        return std::to_string(static_cast<std::underlying_type_t<T>>(aId));
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { ToString(aId); })
            return std::string(ToString(aId));
        else
            return std::to_string(static_cast<std::underlying_type_t<T>>(aId));
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return std::to_string(aId);
    } else {
        return fmt::format("{}", aId);
    }
}

}  // namespace Zelkit::Utils
