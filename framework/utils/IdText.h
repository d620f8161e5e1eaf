#pragma once
// The text form of an id of any type, for APIs keyed by "a string, an enum or a number" (pool
// names, tracked events, ad places, remote-config keys): a string as it is, an enum by its name
// (its data-file name from EnumNames, else a ToString found beside it, else its digits), an integer
// by its decimal digits, anything else as fmt writes it.
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/FieldCodec.h"

namespace Zelkit::Utils {

// The same text, viewed for as long as the id and this object live: a string and a named enum are
// viewed where they are, an integer's digits are written inside this object, and only the other
// kinds are formatted into a string of their own.
class IdTextView {
public:
    template <class T>
    explicit IdTextView(const T& aId) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            _view = std::string_view(aId);
        } else if constexpr (Engine::NamedEnum<T>) {
            for (const auto& [value, name] : Engine::EnumNames<T>::entries)
                if (value == aId) {
                    _view = name;
                    return;
                }
            Digits(static_cast<std::underlying_type_t<T>>(aId));
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (requires { ToString(aId); }) {
                _other = std::string(ToString(aId));
                _view = _other;
            } else {
                Digits(static_cast<std::underlying_type_t<T>>(aId));
            }
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            Digits(aId);
        } else {
            _other = fmt::format("{}", aId);
            _view = _other;
        }
    }
    IdTextView(const IdTextView&) = delete;
    IdTextView& operator=(const IdTextView&) = delete;

    std::string_view View() const { return _view; }

private:
    template <class TInteger>
    void Digits(TInteger aValue) {
        using Wide = std::conditional_t<std::is_signed_v<TInteger>, long long, unsigned long long>;
        const auto written = std::to_chars(_digits.data(), _digits.data() + _digits.size(), static_cast<Wide>(aValue));
        _view = std::string_view(_digits.data(), static_cast<std::size_t>(written.ptr - _digits.data()));
    }

    std::array<char, 24> _digits{};
    std::string _other;
    std::string_view _view;
};

template <class T>
std::string IdText(const T& aId) {
    return std::string(IdTextView(aId).View());
}

}  // namespace Zelkit::Utils
