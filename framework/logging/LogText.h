#pragma once
// The message or sender of a log call, of any type. It only refers to the caller's value and
// writes its text into the log buffer when the message is composed, so a message that the
// filters drop costs no text and no allocation. It lives for the one call it is passed to.
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/Object.h"

namespace Zelkit::Core {

// Text forms: strings as they are; engine objects (by pointer or reference) as "name (Type)";
// values with a ToString() member through it; enums through a ToString(value) declared beside
// them, or else as their number; anything else through fmt. A null pointer is absent.
class LogText {
public:
    // Absent: writes nothing.
    LogText(std::nullptr_t) {}

    template <typename T>
        requires(!std::is_same_v<T, LogText>)
    LogText(const T& aValue) {
        using Value = std::decay_t<T>;
        if constexpr (std::is_same_v<Value, const char*> || std::is_same_v<Value, char*>) {
            const char* text = aValue;
            if (text != nullptr) Set(text, &AppendCString);
        } else if constexpr (std::is_pointer_v<Value>) {
            static_assert(std::is_convertible_v<Value, const Engine::Object*>,
                          "a pointer is logged only when it points to an engine object");
            const Engine::Object* object = aValue;
            if (object != nullptr) Set(object, &AppendObject);
        } else {
            Set(std::addressof(aValue), &AppendValue<T>);
        }
    }

    bool IsGiven() const { return _append != nullptr; }

    void AppendTo(std::string& aBuffer) const {
        if (_append != nullptr) _append(_value, aBuffer);
    }

private:
    using Appender = void (*)(const void*, std::string&);

    void Set(const void* aValue, Appender aAppend) {
        _value = aValue;
        _append = aAppend;
    }

    static void AppendCString(const void* aText, std::string& aBuffer) { aBuffer.append(static_cast<const char*>(aText)); }

    static void AppendObject(const void* aObject, std::string& aBuffer) {
        static_cast<const Engine::Object*>(aObject)->AppendTo(aBuffer);
    }

    template <typename T>
    static void AppendValue(const void* aValue, std::string& aBuffer) {
        const T& value = *static_cast<const T*>(aValue);
        if constexpr (requires { value.AppendTo(aBuffer); }) {
            value.AppendTo(aBuffer);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            aBuffer.append(std::string_view(value));
        } else if constexpr (requires { value.ToString(); }) {
            aBuffer.append(value.ToString());
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (requires { ToString(value); }) {
                aBuffer.append(ToString(value));
            } else {
                fmt::format_to(std::back_inserter(aBuffer), "{}", static_cast<std::underlying_type_t<T>>(value));
            }
        } else {
            fmt::format_to(std::back_inserter(aBuffer), "{}", value);
        }
    }

    const void* _value = nullptr;
    Appender _append = nullptr;
};

// A fmt format and its arguments, formatted only when the message is composed. Numbers, enums and
// pointers are copied; other arguments are referred to. Copying keeps a caller's local variable out
// of memory when the message is dropped (a reference would pin it to the stack). Made by Z::Format
// inside the log call; it must not outlive that call's arguments.
template <typename... TArgs>
class LogFormat {
public:
    LogFormat(fmt::format_string<const TArgs&...> aFormat, const TArgs&... aArgs) : _format(aFormat), _args(aArgs...) {}

    void AppendTo(std::string& aBuffer) const {
        std::apply([&](const auto&... aArgs) { fmt::format_to(std::back_inserter(aBuffer), _format, aArgs...); }, _args);
    }

private:
    template <typename T>
    using Held = std::conditional_t<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>, T, const T&>;

    fmt::format_string<const TArgs&...> _format;
    std::tuple<Held<TArgs>...> _args;
};

} // namespace Zelkit::Core
