#pragma once
// Text conveniences: emptiness, hexadecimal colours, identifier-to-words, plain decimal numbers
// and path pieces. Paths use "/" or, when the text has none, "\".
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Zelkit::Extensions {

class StringExtension {
public:
    StringExtension() = delete;

    // True for an empty text, or (when aTrimSpaces) one of white space only.
    static bool IsNullOrEmpty(std::string_view aStr, bool aTrimSpaces = true);

    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (the "#" is optional); alpha 1 when not given.
    // Text that is not such a colour is reported and gives transparent black.
    static Engine::Color HexToColor(std::string_view aHex);
    // The value 0 to 15 of a hexadecimal digit; -1 for any other character.
    static int HexToInt(char aHexValue);

    // "myFieldName2" -> "My Field Name 2", "max_speed" -> "Max speed".
    static std::string Nicify(std::string_view aStr);

    // Digits with at most one decimal point (no sign, exponent or white space); aDefaultValue for
    // an empty text or one that is not such a number.
    static float ToFloat(std::string_view aStr, float aDefaultValue = 0.0f);

    // "a/b/c" -> "a/b"; "a/b/" -> "a/"; text without a separator comes back unchanged.
    static std::string Parent(std::string_view aDir);
    // "dir/file.txt" -> "file"; "a/b/dir/" -> "dir".
    static std::string FileOrDirectoryName(std::string_view aPath);
    // The last "/", or when there is none the last "\"; -1 when there is neither.
    static int LastIndexOfAnySlash(std::string_view aStr);
};

} // namespace Zelkit::Extensions
