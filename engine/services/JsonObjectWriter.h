#pragma once
// Writes one JSON object's text into a buffer it keeps, so that the next object reuses the memory
// of the last: keys and values in the order given, no tree. Strings (keys and values) are escaped
// as JSON requires and made valid UTF-8 whatever bytes they hold: each ill-formed sequence becomes
// one U+FFFD, as nlohmann's dump with its replace handler does. Numbers are written in their
// shortest exact form; a floating-point number always reads back as one ("5.0", not "5").
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class JsonObjectWriter {
public:
    // Drops the last object and opens a new one.
    void Start();
    void String(std::string_view aKey, std::string_view aValue);
    void Integer(std::string_view aKey, std::int64_t aValue);
    // aValue must be finite (JSON has no text for the others).
    void Number(std::string_view aKey, double aValue);
    // A value that is already JSON text, written as it is.
    void Json(std::string_view aKey, std::string_view aJson);
    void BeginObject(std::string_view aKey);
    // Closes the innermost open object (the one Start opened last).
    void EndObject();

    std::string_view Text() const { return _text; }

    // Appends aText as a JSON string, quotes included.
    static void AppendString(std::string& aOut, std::string_view aText);

private:
    void Key(std::string_view aKey);

    std::string _text;
};

} // namespace Engine
