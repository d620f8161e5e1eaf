/*
 * Builds one JSON object by appending straight to a single string. Each member call first goes
 * through Key, which writes the comma, the escaped key and the colon; the value follows. Nesting
 * is not tracked: the caller must begin with Start and match it and each BeginObject with an
 * EndObject before Text is complete JSON.
 */
#include "engine/services/JsonObjectWriter.h"

#include <charconv>
#include <cstddef>

namespace Engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char aByte, unsigned char aLow = 0x80, unsigned char aHigh = 0xBF) {
    return aByte >= aLow && aByte <= aHigh;
}

// The length of the well-formed UTF-8 sequence at aText[aAt], or 0 when there is none; then
// aBad is the length of the ill-formed part to replace (its longest prefix that could still
// have begun a sequence, at least one byte).
std::size_t SequenceAt(std::string_view aText, std::size_t aAt, std::size_t& aBad) {
    const auto lead = static_cast<unsigned char>(aText[aAt]);
    std::size_t length = 0;
    // Only the second byte has a range that depends on the lead; later ones may be anything from
    // 80 to BF. So E0 80 is refused at the second byte, where the low bound is A0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead == 0xE0) low = 0xA0;       // no overlong forms
    else if (lead == 0xED) high = 0x9F; // no surrogates
    else if (lead == 0xF0) low = 0x90;  // no overlong forms
    else if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
    aBad = 1;
    if (length == 0) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::size_t at = aAt + k;
        const bool fits = at < aText.size() && (k == 1 ? IsContinuation(static_cast<unsigned char>(aText[at]), low, high)
                                                       : IsContinuation(static_cast<unsigned char>(aText[at])));
        // The k bytes before the misfit become one replacement, and the misfit itself is read
        // afresh. In E2 82 41, 82 fits and 41 does not, so aBad is 2 and the 'A' survives. Text
        // that ends inside a sequence takes the same path.
        if (!fits) {
            aBad = k;
            return 0;
        }
    }
    return length;
}

void AppendEscape(std::string& aOut, unsigned char aChar) {
    switch (aChar) {
        case '"': aOut += "\\\""; return;
        case '\\': aOut += "\\\\"; return;
        case '\b': aOut += "\\b"; return;
        case '\f': aOut += "\\f"; return;
        case '\n': aOut += "\\n"; return;
        case '\r': aOut += "\\r"; return;
        case '\t': aOut += "\\t"; return;
        default: {
            constexpr std::string_view kHex = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', kHex[aChar >> 4], kHex[aChar & 0x0F]};
            aOut.append(escape, sizeof escape);
        }
    }
}

} // namespace

void JsonObjectWriter::AppendString(std::string& aOut, std::string_view aText) {
    aOut += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied that need no change
    std::size_t at = 0;
    while (at < aText.size()) {
        const auto byte = static_cast<unsigned char>(aText[at]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        if (byte >= 0x80) {
            std::size_t bad = 0;
            if (const std::size_t length = SequenceAt(aText, at, bad); length > 0) {
                at += length;
                continue;
            }
            // The unchanged run before the bad bytes must go out first, or the order would be
            // lost. Well-formed sequences stay part of that run and are copied with it.
            aOut.append(aText.substr(plain, at - plain));
            aOut += kReplacement;
            at += bad;
        } else {
            aOut.append(aText.substr(plain, at - plain));
            AppendEscape(aOut, byte);
            ++at;
        }
        plain = at;
    }
    aOut.append(aText.substr(plain));
    aOut += '"';
}

void JsonObjectWriter::Start() {
    _text.clear();
    _text += '{';
}

void JsonObjectWriter::Key(std::string_view aKey) {
    // An opening brace at the end means the object has no member yet. A string value cannot be
    // mistaken for one, as it ends in a quote. Start must have run, since back() needs a non-empty
    // text.
    if (_text.back() != '{') _text += ',';
    AppendString(_text, aKey);
    _text += ':';
}

void JsonObjectWriter::String(std::string_view aKey, std::string_view aValue) {
    Key(aKey);
    AppendString(_text, aValue);
}

void JsonObjectWriter::Integer(std::string_view aKey, std::int64_t aValue) {
    Key(aKey);
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, aValue);
    _text.append(digits, written.ptr);
}

void JsonObjectWriter::Number(std::string_view aKey, double aValue) {
    Key(aKey);
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, aValue);
    const std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    _text += text;
    // to_chars writes 5.0 as "5", which gets ".0"; "0.25" and "1e+30" already read back as
    // floating point and stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos) _text += ".0";
}

void JsonObjectWriter::Json(std::string_view aKey, std::string_view aJson) {
    Key(aKey);
    _text += aJson;
}

void JsonObjectWriter::BeginObject(std::string_view aKey) {
    Key(aKey);
    _text += '{';
}

void JsonObjectWriter::EndObject() {
    _text += '}';
}

} // namespace Engine
