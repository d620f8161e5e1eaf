#pragma once
// The preferences file: one header line "PREFS <version> <body length> <crc32 of the body>" and a
// JSON body holding each value under its type, so that a damaged or cut-off file is told apart from
// a good one and an integer never comes back as a float.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

class PreferencesFormat {
public:
    static constexpr int kVersion = 1;

    // Keys and strings must be valid UTF-8 (see IsValidUtf8).
    static std::string Encode(const PreferenceValues& aValues);
    // Reads a whole file into aValues; when it is not a good preferences file, returns false,
    // leaves aValues alone and says what is wrong in aProblem.
    static bool Decode(std::string_view aBytes, PreferenceValues& aValues, std::string& aProblem);

    static std::uint32_t Crc32(std::string_view aBytes);
    // The body is JSON, which holds UTF-8 text only.
    static bool IsValidUtf8(std::string_view aText);
};

} // namespace Engine
