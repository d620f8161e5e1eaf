#include "framework/json/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zelkit::Json::ValueText {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view aText) {
    const auto first = aText.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const auto last = aText.find_last_not_of(kWhiteSpace);
    return aText.substr(first, last - first + 1);
}

char ToLowerAscii(char aChar) { return (aChar >= 'A' && aChar <= 'Z') ? static_cast<char>(aChar - 'A' + 'a') : aChar; }

bool EqualsIgnoreCase(std::string_view aA, std::string_view aB) {
    return aA.size() == aB.size() &&
           std::equal(aA.begin(), aA.end(), aB.begin(), [](char a, char b) { return ToLowerAscii(a) == ToLowerAscii(b); });
}

bool IsDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }

// Digits with at most one decimal point and at least one digit.
bool IsPlainDecimal(std::string_view aText) {
    bool point = false;
    bool digit = false;
    for (char c : aText) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

template <typename Real>
std::string FormatReal(Real aValue) {
    if (std::isnan(aValue)) return "NaN";
    if (std::isinf(aValue)) return aValue > 0 ? "Infinity" : "-Infinity";
    // Fixed notation of the largest or smallest double needs a little over 330 characters.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

template <typename Real>
std::optional<Real> ParseReal(std::string_view aText) {
    std::string text(aText);
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view rest = Trim(text);

    if (EqualsIgnoreCase(rest, "NaN")) return std::numeric_limits<Real>::quiet_NaN();
    if (EqualsIgnoreCase(rest, "Infinity")) return std::numeric_limits<Real>::infinity();
    if (EqualsIgnoreCase(rest, "-Infinity")) return -std::numeric_limits<Real>::infinity();

    bool sign = false;
    bool negative = false;
    bool currency = false;
    const auto takeAffix = [&](char aChar) {
        if (!sign && (aChar == '+' || aChar == '-')) {
            sign = true;
            negative = aChar == '-';
            return true;
        }
        if (!currency && aChar == '$') {
            currency = true;
            return true;
        }
        return false;
    };
    while (!rest.empty() && takeAffix(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && takeAffix(rest.back())) rest.remove_suffix(1);

    if (!IsPlainDecimal(rest)) return std::nullopt;
    Real value{};
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != rest.data() + rest.size()) return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::string FormatFloat(float aValue) { return FormatReal(aValue); }

std::string FormatDouble(double aValue) { return FormatReal(aValue); }

std::optional<int> ParseInt(std::string_view aText) {
    std::string_view digits = Trim(aText);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (result.ec != std::errc()) return std::nullopt;
    // The smallest int has the magnitude 2^31, the largest 2^31 - 1.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    if (magnitude > (negative ? kLimit : kLimit - 1)) return std::nullopt;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

std::optional<float> ParseFloat(std::string_view aText) { return ParseReal<float>(aText); }

std::optional<double> ParseDouble(std::string_view aText) { return ParseReal<double>(aText); }

std::optional<bool> ParseBool(std::string_view aText) {
    const std::string_view text = Trim(aText);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

} // namespace Zelkit::Json::ValueText
