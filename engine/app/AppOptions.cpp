/*
 * Splits the text at its first colon, checks both halves and fills the result only once every
 * check has passed, so on failure aOut keeps its old value.
 */
#include "engine/app/AppOptions.h"

#include <charconv>

namespace Engine {

bool ParseFrameScreenshot(std::string_view aText, FrameScreenshot& aOut, std::string& aError) {
    const std::size_t colon = aText.find(':');
    if (colon == std::string_view::npos) {
        aError = "expected FRAME:PATH, got \"" + std::string(aText) + "\"";
        return false;
    }
    const std::string_view number = aText.substr(0, colon);
    long long frame = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
    // from_chars stops at the first character that is no digit, so the end check turns down
    // "12x:a.png"; "0:a.png" parses but fails the range check.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || frame < 1) {
        aError = "the frame of \"" + std::string(aText) + "\" must be a whole number of 1 or more";
        return false;
    }
    if (colon + 1 >= aText.size()) {
        aError = "the path of \"" + std::string(aText) + "\" is empty";
        return false;
    }
    aOut.frame = frame;
    aOut.path = std::string(aText.substr(colon + 1));
    return true;
}

} // namespace Engine
