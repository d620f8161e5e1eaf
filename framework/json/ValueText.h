#pragma once
// The text forms of the typed JSON values. Numbers are written in the general form with a point
// decimal: fixed notation for ordinary magnitudes, "1E+30" for very large and very small ones. The
// reader takes that exponent form (and no other), so every written value reads back.
#include <optional>
#include <string>
#include <string_view>

namespace Zelkit::Json::ValueText {

// Shortest text that reads back as the same value, fixed for decimal exponents -5 to 14, else with
// an exponent ("1E+30", "1.5E-07"); "NaN", "Infinity", "-Infinity" for the others.
std::string FormatFloat(float aValue);
std::string FormatDouble(double aValue);

// Surrounding white space and one leading sign allowed; no value when the text is not an integer
// or does not fit 32 bits.
std::optional<int> ParseInt(std::string_view aText);

// Commas are read as decimal points. Allowed: surrounding white space, one sign before or after
// the number, one "$" before or after it, one decimal point; no group separators; an exponent only
// in the written form (upper-case "E", a sign, digits: "1.5E+20").
std::optional<float> ParseFloat(std::string_view aText);
std::optional<double> ParseDouble(std::string_view aText);

// "true" or "false" in any case, surrounding white space allowed.
std::optional<bool> ParseBool(std::string_view aText);

} // namespace Zelkit::Json::ValueText
