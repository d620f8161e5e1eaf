/*
 * Turns a node's text into typed values and back. Getters parse the text afresh on each call and
 * put a fixed default in place of a failed parse, so a caller cannot tell a stored 0 from
 * unreadable text. Vectors, rotations and four-channel colours are split at spaces and read by
 * position. The canonical tests run a getter, format its result again and compare that with the
 * text, so a setter, its getter and its test have to change together.
 */
#include "framework/json/ZelJSONItem.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "framework/json/ValueText.h"

namespace Zelkit::Json {

namespace {

// Splits at every space, keeping empty parts between neighbouring spaces.
std::vector<std::string_view> SplitAtSpaces(std::string_view aText) {
    // The parts are views into aText, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = aText.find(' ', start);
        // For the last part space is npos, and substr cuts the oversized count to the end of the
        // text. Empty text gives one empty part.
        parts.push_back(aText.substr(start, space - start));
        if (space == std::string_view::npos) return parts;
        start = space + 1;
    }
}

float ComponentAt(const std::vector<std::string_view>& aParts, std::size_t aIndex) {
    // An empty or unreadable part counts as 0 but keeps its place, so two spaces between "1" and
    // "2" make the second component 0. The caller has to check the number of parts.
    return ValueText::ParseFloat(aParts[aIndex]).value_or(0.0f);
}

std::string JoinFloats(std::initializer_list<float> aValues) {
    std::string text;
    for (float value : aValues) {
        // Empty text marks the first value, which works because FormatFloat returns at least one
        // character.
        if (!text.empty()) text += ' ';
        text += ValueText::FormatFloat(value);
    }
    return text;
}

int HexDigit(char aChar) {
    if (aChar >= '0' && aChar <= '9') return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
    return -1;
}

bool IsHex(std::string_view aText) {
    return std::all_of(aText.begin(), aText.end(), [](char c) { return HexDigit(c) >= 0; });
}

// The -1 of HexDigit is not tested here, so both characters must have passed IsHex.
std::uint8_t HexByte(std::string_view aText, std::size_t aAt) {
    return static_cast<std::uint8_t>(HexDigit(aText[aAt]) * 16 + HexDigit(aText[aAt + 1]));
}

std::string RemoveAll(std::string aText, std::string_view aPart) {
    // The search resumes at the cut, where the following text has moved to. An empty aPart would
    // be found again and again, and the loop would not end.
    for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at)) {
        aText.erase(at, aPart.size());
    }
    return aText;
}

// Red, green, blue and, with exactly eight digits, alpha as hexadecimal digit pairs.
std::optional<Engine::Color> ColorFromHexDigits(std::string_view aDigits) {
    if (aDigits.size() < 6) return std::nullopt;
    // Seven digits, or more than eight, use the first six, and the rest is not checked. "FF8000"
    // gives 255, 128, 0 and alpha 255.
    const std::string_view used = aDigits.substr(0, aDigits.size() == 8 ? 8 : 6);
    if (!IsHex(used)) return std::nullopt;
    Engine::Color32 color{HexByte(used, 0), HexByte(used, 2), HexByte(used, 4), 255};
    if (used.size() == 8) color.a = HexByte(used, 6);
    return color.ToColor();
}

} // namespace

// Only whole numbers parse here: "1.5" gives 0, not 1.
int ZelJSONItem::AsInt() const { return ValueText::ParseInt(_value).value_or(0); }

void ZelJSONItem::SetAsInt(int aValue) { _value = std::to_string(aValue); }

float ZelJSONItem::AsFloat() const { return ValueText::ParseFloat(_value).value_or(0.0f); }

void ZelJSONItem::SetAsFloat(float aValue) { _value = ValueText::FormatFloat(aValue); }

double ZelJSONItem::AsDouble() const { return ValueText::ParseDouble(_value).value_or(0.0); }

void ZelJSONItem::SetAsDouble(double aValue) { _value = ValueText::FormatDouble(aValue); }

bool ZelJSONItem::AsBool() const { return ValueText::ParseBool(_value).value_or(false); }

void ZelJSONItem::SetAsBool(bool aValue) { _value = aValue ? "True" : "False"; }

Engine::Vector2 ZelJSONItem::AsVector2() const {
    const auto parts = SplitAtSpaces(_value);
    if (parts.size() < 2) return Engine::Vector2::Zero();
    return {ComponentAt(parts, 0), ComponentAt(parts, 1)};
}

void ZelJSONItem::SetAsVector2(Engine::Vector2 aValue) { _value = JoinFloats({aValue.x, aValue.y}); }

Engine::Vector3 ZelJSONItem::AsVector3() const {
    const auto parts = SplitAtSpaces(_value);
    if (parts.size() < 3) return Engine::Vector3::Zero();
    return {ComponentAt(parts, 0), ComponentAt(parts, 1), ComponentAt(parts, 2)};
}

void ZelJSONItem::SetAsVector3(Engine::Vector3 aValue) { _value = JoinFloats({aValue.x, aValue.y, aValue.z}); }

Engine::Quaternion ZelJSONItem::AsQuaternion() const {
    const auto parts = SplitAtSpaces(_value);
    if (parts.size() < 4) return Engine::Quaternion::Identity();
    return {ComponentAt(parts, 0), ComponentAt(parts, 1), ComponentAt(parts, 2), ComponentAt(parts, 3)};
}

void ZelJSONItem::SetAsQuaternion(Engine::Quaternion aValue) {
    _value = JoinFloats({aValue.x, aValue.y, aValue.z, aValue.w});
}

Engine::Color ZelJSONItem::AsColor() const {
    if (_value.find('#') != std::string::npos) {
        return ColorFromHexDigits(RemoveAll(RemoveAll(_value, "0x"), "#")).value_or(Engine::Color::Clear());
    }
    // The written form carries no "#": read a bare run of 6 or 8 hexadecimal digits as well,
    // so that a colour reads back as it was written.
    if ((_value.size() == 6 || _value.size() == 8) && IsHex(_value)) {
        // The optional cannot be empty, because the length and digit tests above cover those in
        // ColorFromHexDigits.
        return *ColorFromHexDigits(_value);
    }
    const auto parts = SplitAtSpaces(_value);
    if (parts.size() < 4) return Engine::Color::Clear();
    // An unreadable channel counts as 1 here, not as 0 like a vector component.
    const auto channel = [&](std::size_t aIndex) { return ValueText::ParseFloat(parts[aIndex]).value_or(1.0f); };
    return {channel(0), channel(1), channel(2), channel(3)};
}

void ZelJSONItem::SetAsColor(Engine::Color aValue) {
    const Engine::Color32 color = Engine::Color32::From(aValue);
    // Padding each channel to two digits gives the eight characters that AsColor looks for when
    // there is no "#".
    _value = fmt::format("{:02X}{:02X}{:02X}{:02X}", color.r, color.g, color.b, color.a);
}

std::string ZelJSONItem::Escape(std::string_view aText) {
    std::string escaped;
    escaped.reserve(aText.size());
    // Going byte by byte is enough: the escaped characters are ASCII, so the bytes of multi-byte
    // UTF-8 characters pass through unchanged.
    for (char c : aText) {
        switch (c) {
            case '"': escaped += "\\\""; break;
            case '\\': escaped += "\\\\"; break;
            case '\b': escaped += "\\b"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\f': escaped += "\\f"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

// Parsing alone is not enough: "007" and "+7" read as 7 but are not canonical. Unreadable text
// reads as 0 and then differs from "0".
bool ZelJSONItem::IsCanonicalInt() const { return _value == std::to_string(AsInt()); }

bool ZelJSONItem::IsCanonicalFloat() const { return _value == ValueText::FormatFloat(AsFloat()); }

bool ZelJSONItem::IsCanonicalDouble() const { return _value == ValueText::FormatDouble(AsDouble()); }

bool ZelJSONItem::IsCanonicalBool() const { return _value == (AsBool() ? "True" : "False"); }

} // namespace Zelkit::Json
