/*
 * Converts numbers and booleans to and from their text forms. Both float widths share two
 * templates: FormatReal takes the shortest scientific digits and moves the point itself, and
 * ParseReal strips affixes, checks the shape and only then converts. The two belong together: the
 * exponent that FormatReal writes has to pass IsWrittenExponent, or large and small values stop
 * reading back. The readers report failure as an empty optional and leave the fallback to the
 * caller.
 */
#include "framework/json/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Zelkit::Json::ValueText {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view aText) {
    const auto first = aText.find_first_not_of(kWhiteSpace);
    // Blank text has no first character, and substr with npos as its start would throw.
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

// The general form: the shortest digits that read back as the value, in fixed notation for decimal
// exponents from -5 to 14, else as "1.5E+20" / "1E-07" (at least two exponent digits).
template <typename Real>
std::string FormatReal(Real aValue) {
    if (std::isnan(aValue)) return "NaN";
    if (std::isinf(aValue)) return aValue > 0 ? "Infinity" : "-Infinity";
    std::array<char, 64> buffer{};
    // Without a precision, to_chars gives the shortest digits that read back. A double needs at
    // most 17 digits, a sign, a point and a three-digit exponent, so 64 characters are enough and
    // the error code is not checked.
    const auto scientific =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue, std::chars_format::scientific);
    std::string text(buffer.data(), scientific.ptr);
    const auto mark = text.find('e');
    const int exponent = std::stoi(text.substr(mark + 1));
    if (exponent < -5 || exponent >= 15) {
        text[mark] = 'E';
        return text;
    }
    // The same shortest digits with the point moved: "1E+14" is "100000000000000", not the
    // float's exact value 100000000376832.
    const bool negative = text[0] == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        // 0.00015 arrives as "1.5e-04": exponent -4 puts three zeros after "0.", then the digits
        // 15.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
        // 1500 arrives as "1.5e+03": two digits for four places, so two zeros are added.
        fixed += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // 123.45 has the digits 12345 and exponent 2, so the first three go before the point.
        fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                 digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return fixed;
}

// The exponent part exactly as FormatReal writes it: "E", a sign, digits.
bool IsWrittenExponent(std::string_view aText) {
    return aText.size() >= 3 && aText[0] == 'E' && (aText[1] == '+' || aText[1] == '-') &&
           std::all_of(aText.begin() + 2, aText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <typename Real>
std::optional<Real> ParseReal(std::string_view aText) {
    std::string text(aText);
    // "1,234" therefore reads as 1.234, while "1,234.5" ends up with two points and is refused.
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view rest = Trim(text);

    // The names are matched before affixes are taken, so "+Infinity" or "$NaN" gives no value.
    if (EqualsIgnoreCase(rest, "NaN")) return std::numeric_limits<Real>::quiet_NaN();
    if (EqualsIgnoreCase(rest, "Infinity")) return std::numeric_limits<Real>::infinity();
    if (EqualsIgnoreCase(rest, "-Infinity")) return -std::numeric_limits<Real>::infinity();

    bool sign = false;
    bool negative = false;
    bool currency = false;
    // The flags are shared by the front and back loops, so "-5" and "5-" both give -5, while "-5-"
    // keeps its last sign and fails the digit check. So does "$ 5", because trimming is already
    // done.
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

    // The only exponent read is the one the general form writes, so written values read back.
    const auto mark = rest.find('E');
    const bool hasExponent = mark != std::string_view::npos;
    // The shape is checked first because from_chars alone would also take a second minus sign,
    // "inf" or "nan".
    if (!IsPlainDecimal(rest.substr(0, mark)) || (hasExponent && !IsWrittenExponent(rest.substr(mark)))) return std::nullopt;
    Real value{};
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                        hasExponent ? std::chars_format::scientific : std::chars_format::fixed);
    // A number beyond the range of Real, such as "1E+39" for float, gives no value rather than
    // infinity.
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
    // Only digits are left here, so from_chars reads to the end and can fail only when 64 bits
    // overflow.
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (result.ec != std::errc()) return std::nullopt;
    // The smallest int has the magnitude 2^31, the largest 2^31 - 1.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    if (magnitude > (negative ? kLimit : kLimit - 1)) return std::nullopt;
    // Negated in 64 bits, since 2^31 does not fit an int until the sign is applied.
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
