/*
 * Converts the preference map to file text and back. The text is a header line with a magic word,
 * format version, body length and checksum, followed by a JSON object with one section per value
 * type. Decode works from the outside in: header, length, checksum, JSON syntax, then each value.
 * It stops at the first problem and describes it in a phrase that fits after "the file is
 * damaged:". Encode and the parsing helpers must change together, since each accepts just what the
 * other writes.
 */
#include "engine/prefs/PreferencesFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Json = nlohmann::json;

// These words are part of the file format: with one of them changed, files saved earlier no longer
// decode.
constexpr std::string_view kMagic = "PREFS";
constexpr std::string_view kInts = "int";
constexpr std::string_view kFloats = "float";
constexpr std::string_view kStrings = "string";
// JSON numbers cannot be NaN or infinite; those floats are written as these words.
constexpr std::string_view kNaN = "nan";
constexpr std::string_view kInfinity = "inf";
constexpr std::string_view kNegativeInfinity = "-inf";

// Works out, at compile time, what eight single-bit steps do to each possible byte, so Crc32 needs
// one lookup per byte. For index 128, seven shifts leave 1; the eighth finds the low bit set and
// gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < 256; ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1u) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

Json FloatToJson(float aValue) {
    if (std::isnan(aValue)) return Json(kNaN);
    if (std::isinf(aValue)) return Json(aValue > 0.0f ? kInfinity : kNegativeInfinity);
    return Json(aValue);
}

// May change aValue even when it returns false; DecodeBody then discards the number.
bool FloatFromJson(const Json& aJson, float& aValue) {
    if (aJson.is_string()) {
        const std::string& word = aJson.get_ref<const std::string&>();
        if (word == kNaN) aValue = std::numeric_limits<float>::quiet_NaN();
        else if (word == kInfinity) aValue = std::numeric_limits<float>::infinity();
        else if (word == kNegativeInfinity) aValue = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    // Whole numbers are accepted too: 3 is read as 3.0.
    if (!aJson.is_number()) return false;
    const double value = aJson.get<double>();
    aValue = static_cast<float>(value);
    // A number too large for a float, such as 1e39, becomes infinite in the cast and is refused;
    // infinity is valid only as a word.
    return std::isfinite(aValue);
}

bool IntFromJson(const Json& aJson, int& aValue) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. The
    // unsigned case comes first because is_number_integer is true for both, and a huge unsigned
    // value read as signed could wrap into range. So 2147483648 is refused here, and 3.0 fails
    // both tests.
    if (aJson.is_number_unsigned()) {
        const auto value = aJson.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        aValue = static_cast<int>(value);
        return true;
    }
    if (!aJson.is_number_integer()) return false;
    const auto value = aJson.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    aValue = static_cast<int>(value);
    return true;
}

std::vector<std::string_view> SplitBySpaces(std::string_view aText) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = aText.find(' ', start);
        // With no further space, the count is larger than what remains and substr cuts it to the
        // end. Two spaces in a row yield an empty field, so a header with doubled spaces fails the
        // count of four.
        fields.push_back(aText.substr(start, space - start));
        if (space == std::string_view::npos) return fields;
        start = space + 1;
    }
}

// Plain decimal digits only: no sign, no spaces.
bool ParseDecimal(std::string_view aText, std::size_t& aValue) {
    const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), aValue);
    // The end check refuses trailing characters such as "12x"; empty text and numbers too large
    // for size_t come back as errors.
    return error == std::errc() && end == aText.data() + aText.size();
}

// Exactly eight lower-case hex digits, as Encode writes them.
bool ParseChecksum(std::string_view aText, std::uint32_t& aValue) {
    if (aText.size() != 8) return false;
    for (const char digit : aText) {
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return false;
    }
    // Needs no error check: eight hex digits always fit in 32 bits.
    std::from_chars(aText.data(), aText.data() + aText.size(), aValue, 16);
    return true;
}

bool ParseHeader(std::string_view aHeader, std::size_t& aLength, std::uint32_t& aChecksum, std::string& aProblem) {
    const std::vector<std::string_view> fields = SplitBySpaces(aHeader);
    if (fields.size() != 4 || fields[0] != kMagic) {
        aProblem = "its first line is not a preferences header";
        return false;
    }
    std::size_t version = 0;
    if (!ParseDecimal(fields[1], version)) {
        aProblem = fmt::format("its header has no valid format version ('{}')", fields[1]);
        return false;
    }
    // Checked before the length and checksum, so that a four-field header of another version is
    // reported as such and not as broken.
    if (version != static_cast<std::size_t>(PreferencesFormat::kVersion)) {
        aProblem = fmt::format("it has format version {}, and this build reads version {}", version,
                               PreferencesFormat::kVersion);
        return false;
    }
    if (!ParseDecimal(fields[2], aLength) || !ParseChecksum(fields[3], aChecksum)) {
        aProblem = "its header has no valid length and checksum";
        return false;
    }
    return true;
}

bool DecodeBody(const Json& aBody, PreferenceValues& aValues, std::string& aProblem) {
    // The loop below requires all three sections, so a size of exactly three also rules out
    // unknown ones.
    if (!aBody.is_object() || aBody.size() != 3) {
        aProblem = "its body is not an object of int, float and string values";
        return false;
    }
    for (const std::string_view section : {kInts, kFloats, kStrings}) {
        const auto found = aBody.find(section);
        if (found == aBody.end() || !found->is_object()) {
            aProblem = fmt::format("its body has no '{}' object", section);
            return false;
        }
        for (const auto& [key, json] : found->items()) {
            PreferenceValue value;
            bool valid = false;
            if (section == kInts) {
                int number = 0;
                valid = IntFromJson(json, number);
                value = number;
            } else if (section == kFloats) {
                float number = 0.0f;
                valid = FloatFromJson(json, number);
                value = number;
            } else {
                valid = json.is_string();
                // get would throw on any other type, hence the test first.
                if (valid) value = json.get<std::string>();
            }
            if (!valid) {
                aProblem = fmt::format("its {} value '{}' is {}", section, key, json.dump());
                return false;
            }
            // The parsed object has unique keys within a section, so a clash means the key is also
            // in an earlier one, such as "volume" under both int and float.
            if (!aValues.emplace(key, std::move(value)).second) {
                aProblem = fmt::format("its key '{}' has more than one type", key);
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Writes all three sections even when they are empty, because DecodeBody insists on them. An empty
// map gives 33 characters of JSON plus the newline, so its header states a length of 34.
std::string PreferencesFormat::Encode(const PreferenceValues& aValues) {
    Json ints = Json::object();
    Json floats = Json::object();
    Json strings = Json::object();
    for (const auto& [key, value] : aValues) {
        if (const int* number = std::get_if<int>(&value)) ints[key] = *number;
        else if (const float* real = std::get_if<float>(&value)) floats[key] = FloatToJson(*real);
        else strings[key] = std::get<std::string>(value);
    }
    Json body = Json::object();
    body[kInts] = std::move(ints);
    body[kFloats] = std::move(floats);
    body[kStrings] = std::move(strings);
    // The closing newline belongs to the body: both the length and the checksum include it.
    const std::string text = body.dump() + "\n";
    // The padding to eight digits matters, as ParseChecksum refuses a shorter field.
    return fmt::format("{} {} {} {:08x}\n{}", kMagic, kVersion, text.size(), Crc32(text), text);
}

bool PreferencesFormat::Decode(std::string_view aBytes, PreferenceValues& aValues, std::string& aProblem) {
    if (aBytes.empty()) {
        aProblem = "it is empty";
        return false;
    }
    const std::size_t newline = aBytes.find('\n');
    if (newline == std::string_view::npos) {
        aProblem = "it has no header line";
        return false;
    }
    std::size_t length = 0;
    std::uint32_t checksum = 0;
    if (!ParseHeader(aBytes.substr(0, newline), length, checksum, aProblem)) return false;

    const std::string_view body = aBytes.substr(newline + 1);
    // Both length tests precede the checksum, which would fail as well but could not tell a
    // truncated file from an altered one.
    if (body.size() < length) {
        aProblem = fmt::format("it is cut off: {} of its {} bytes are there", body.size(), length);
        return false;
    }
    if (body.size() > length) {
        aProblem = fmt::format("it has {} bytes more than its header states", body.size() - length);
        return false;
    }
    const std::uint32_t actual = Crc32(body);
    if (actual != checksum) {
        aProblem = fmt::format("its checksum does not match (header {:08x}, contents {:08x})", checksum, actual);
        return false;
    }
    // Filled separately so that a bad value halfway through leaves the caller's map as it was.
    PreferenceValues values;
    try {
        // Malformed JSON makes parse throw; the handler turns that into an ordinary failure.
        if (!DecodeBody(Json::parse(body), values, aProblem)) return false;
    } catch (const Json::exception& error) {
        aProblem = fmt::format("its body is not valid JSON ({})", error.what());
        return false;
    }
    aValues = std::move(values);
    return true;
}

// Starting from all ones makes leading zero bytes affect the result. Empty input gives 0, as the
// final inversion undoes the start value.
std::uint32_t PreferencesFormat::Crc32(std::string_view aBytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : aBytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Decodes each sequence to its code point, since the bit patterns alone do not rule out every
// invalid form. E2 82 AC starts with 2, grows to 0x82 and then 0x20AC; that is at least 0x800, so
// it passes.
bool PreferencesFormat::IsValidUtf8(std::string_view aText) {
    std::size_t index = 0;
    while (index < aText.size()) {
        const auto lead = static_cast<unsigned char>(aText[index]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;  // the shortest form is the only valid one
        if (lead < 0x80) {
            ++index;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2; codePoint = lead & 0x1Fu; smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3; codePoint = lead & 0x0Fu; smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4; codePoint = lead & 0x07u; smallest = 0x10000;
        } else {
            // A continuation byte without a lead byte, or a lead byte of 0xF8 and above.
            return false;
        }
        // Keeps the loop below from reading past the end when the text stops inside a sequence.
        if (index + length > aText.size()) return false;
        for (std::size_t offset = 1; offset < length; ++offset) {
            const auto next = static_cast<unsigned char>(aText[index + offset]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values beyond the Unicode range
        // and the surrogates, which are not characters of their own.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
        index += length;
    }
    return true;
}

} // namespace Engine
