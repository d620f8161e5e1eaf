#pragma once
// The text forms of the typed JSON values. Numbers are always written with a point decimal and
// without an exponent, so that the reader (which accepts no exponent) gets every value back.
#include <optional>
#include <string>
#include <string_view>

namespace Zelkit::Json::ValueText {

// Shortest text that reads back as the same value; "NaN", "Infinity", "-Infinity" for the others.
std::string FormatFloat(float aValue);
std::string FormatDouble(double aValue);

// Surrounding white space and one leading sign allowed; no value when the text is not an integer
// or does not fit 32 bits.
std::optional<int> ParseInt(std::string_view aText);

// Commas are read as decimal points. Allowed: surrounding white space, one sign before or after
// the number, one "$" before or after it, one decimal point; no exponent, no group separators.
std::optional<float> ParseFloat(std::string_view aText);
std::optional<double> ParseDouble(std::string_view aText);

// "true" or "false" in any case, surrounding white space allowed.
std::optional<bool> ParseBool(std::string_view aText);

} // namespace Zelkit::Json::ValueText
