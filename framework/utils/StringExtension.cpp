/*
 * Parses and reshapes short texts; its digit, letter and white-space tests know ASCII characters
 * only. Colour parsing strips an optional "#", checks each character through HexToInt, then hands
 * digit pairs or single digits to the channel helpers, which rely on that check. The path
 * functions work on the text alone, without asking the file system whether anything exists.
 */
#include "framework/utils/StringExtension.h"

#include <algorithm>
#include <charconv>

#include "framework/logging/Z.h"

namespace Zelkit::Extensions {

namespace {

bool IsUpper(char aChar) { return aChar >= 'A' && aChar <= 'Z'; }
bool IsLower(char aChar) { return aChar >= 'a' && aChar <= 'z'; }
bool IsDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }
bool IsWordBreak(char aChar) { return aChar == '_' || aChar == ' '; }

// The channel of one hexadecimal digit pair, or of one digit standing for a doubled pair.
float PairChannel(std::string_view aHex, std::size_t aAt) {
    // Both digits must already be checked, since HexToInt's -1 would enter the sum; "80" gives 8 *
    // 16 + 0 = 128, about 0.502.
    return static_cast<float>(StringExtension::HexToInt(aHex[aAt]) * 16 + StringExtension::HexToInt(aHex[aAt + 1])) /
           255.0f;
}
float DigitChannel(std::string_view aHex, std::size_t aAt) {
    // Times 17 equals writing the digit twice: "8" gives 136, the same as "88", and "f" gives 255,
    // so 1.0.
    return static_cast<float>(StringExtension::HexToInt(aHex[aAt]) * 17) / 255.0f;
}

} // namespace

bool StringExtension::IsNullOrEmpty(std::string_view aStr, bool aTrimSpaces) {
    if (!aTrimSpaces) return aStr.empty();
    // An empty text also gives npos here, so it needs no test of its own.
    return aStr.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

Engine::Color StringExtension::HexToColor(std::string_view aHex) {
    std::string_view hex = aHex;
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // all_of is true for an empty text, so the length test below is what turns away "" and "#".
    const bool digitsOnly = std::all_of(hex.begin(), hex.end(), [](char c) { return HexToInt(c) >= 0; });
    if (hex.size() < 3 || !digitsOnly) {
        Core::Z::Warning(Core::Z::Format("HexToColor: \"{}\" is not a hexadecimal colour", aHex), "StringExtension");
        return Engine::Color::Clear();
    }
    // From six digits on, the pairs at 0, 2 and 4 are sure to exist; the pair at 6 is read only
    // when the length is exactly 8.
    if (hex.size() > 5) {
        return {PairChannel(hex, 0), PairChannel(hex, 2), PairChannel(hex, 4),
                hex.size() == 8 ? PairChannel(hex, 6) : 1.0f};
    }
    return {DigitChannel(hex, 0), DigitChannel(hex, 1), DigitChannel(hex, 2),
            hex.size() == 4 ? DigitChannel(hex, 3) : 1.0f};
}

int StringExtension::HexToInt(char aHexValue) {
    if (IsDigit(aHexValue)) return aHexValue - '0';
    if (aHexValue >= 'a' && aHexValue <= 'f') return aHexValue - 'a' + 10;
    if (aHexValue >= 'A' && aHexValue <= 'F') return aHexValue - 'A' + 10;
    return -1;
}

std::string StringExtension::Nicify(std::string_view aStr) {
    if (aStr.empty()) return {};
    std::string words;
    // Each character adds at most itself and one space, so twice the length is enough for the
    // appends to run without reallocating.
    words.reserve(aStr.size() * 2);
    words += IsLower(aStr[0]) ? static_cast<char>(aStr[0] - 'a' + 'A') : aStr[0];
    for (std::size_t i = 1; i < aStr.size(); ++i) {
        const char current = aStr[i];
        const char previous = aStr[i - 1];
        if (IsWordBreak(current)) {
            words += ' ';
            continue;
        }
        // A digit starts a word only after a non-digit, so "lap12" becomes "Lap 12", while each
        // capital starts its own: "HUD" becomes "H U D".
        const bool wordStart = IsUpper(current) || (IsDigit(current) && !IsDigit(previous));
        // A break has already written its space, so "max_Speed" gets one space, not two.
        if (wordStart && !IsWordBreak(previous)) words += ' ';
        words += current;
    }
    return words;
}

float StringExtension::ToFloat(std::string_view aStr, float aDefaultValue) {
    // from_chars alone would accept a minus sign or "inf", so the text is screened first; asking
    // for a digit turns away "" and ".".
    const bool plainDecimal = std::count(aStr.begin(), aStr.end(), '.') <= 1 &&
                              std::any_of(aStr.begin(), aStr.end(), IsDigit) &&
                              std::all_of(aStr.begin(), aStr.end(), [](char c) { return IsDigit(c) || c == '.'; });
    if (!plainDecimal) return aDefaultValue;
    float value = 0.0f;
    const auto result = std::from_chars(aStr.data(), aStr.data() + aStr.size(), value, std::chars_format::fixed);
    // A number too large for a float is reported through ec and gives the default as well.
    if (result.ec != std::errc() || result.ptr != aStr.data() + aStr.size()) return aDefaultValue;
    return value;
}

std::string StringExtension::Parent(std::string_view aDir) {
    // One "/" anywhere makes it the separator for the whole text; a "\" is then an ordinary
    // character.
    const char separator = aDir.find('/') != std::string_view::npos ? '/' : '\\';
    const std::size_t last = aDir.rfind(separator);
    if (aDir.size() < 2 || last == std::string_view::npos) return std::string(aDir);
    if (last + 1 < aDir.size()) return std::string(aDir.substr(0, last));
    // A trailing separator: the parent is the text up to and including the separator before it.
    const std::size_t before = last == 0 ? std::string_view::npos : aDir.rfind(separator, last - 1);
    // With no earlier separator, as in "a/", the text comes back unchanged.
    if (before == std::string_view::npos) return std::string(aDir);
    return std::string(aDir.substr(0, before + 1));
}

std::string StringExtension::FileOrDirectoryName(std::string_view aPath) {
    if (aPath.size() < 2) return std::string(aPath);
    std::string_view path = aPath;
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so "v1.2/readme" gives "readme". The
    // signed comparison lets -1, for no slash, rank below every dot position.
    if (dot != std::string_view::npos && static_cast<int>(dot) > LastIndexOfAnySlash(path)) path = path.substr(0, dot);
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    // Without a slash, -1 + 1 starts at 0 and keeps the entire text.
    return std::string(path.substr(static_cast<std::size_t>(LastIndexOfAnySlash(path) + 1)));
}

int StringExtension::LastIndexOfAnySlash(std::string_view aStr) {
    std::size_t at = aStr.rfind('/');
    if (at == std::string_view::npos) at = aStr.rfind('\\');
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace Zelkit::Extensions
