#pragma once
// Base of the JSON document nodes: a text value with typed views. Every typed value is stored as
// text; a getter parses the text and gives the neutral value when it does not parse.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Zelkit::Json {

class ZelBinaryWriter;

class ZelJSONItem {
public:
    virtual ~ZelJSONItem() = default;

    // The node's name in the object that holds it; empty for a node outside an object.
    const std::string& Key() const { return _key; }

    const std::string& Value() const { return _value; }
    void SetValue(std::string aValue) { _value = std::move(aValue); }

    // 0 when the text is not an integer.
    int AsInt() const;
    void SetAsInt(int aValue);
    // 0 when the text is not a number.
    float AsFloat() const;
    void SetAsFloat(float aValue);
    double AsDouble() const;
    void SetAsDouble(double aValue);
    // Written "True" or "False"; read in any case; false when it is neither.
    bool AsBool() const;
    void SetAsBool(bool aValue);
    // Components joined by single spaces; the zero vector (identity rotation) when there are too few.
    Engine::Vector2 AsVector2() const;
    void SetAsVector2(Engine::Vector2 aValue);
    Engine::Vector3 AsVector3() const;
    void SetAsVector3(Engine::Vector3 aValue);
    Engine::Quaternion AsQuaternion() const;
    void SetAsQuaternion(Engine::Quaternion aValue);
    // Written as "RRGGBBAA" in upper-case hexadecimal. Read from hexadecimal ("#" and "0x" ignored)
    // or from four space-separated channels in [0, 1]; transparent black when neither fits.
    Engine::Color AsColor() const;
    void SetAsColor(Engine::Color aValue);

    // The node as JSON text.
    virtual std::string ToString() const = 0;
    // Indented JSON text; leaves ignore the prefix.
    virtual std::string Export(std::string_view aPrefix) const = 0;
    // Appends the node's binary form.
    virtual void Serialize(ZelBinaryWriter& aWriter) const = 0;

    // The text with quote, backslash, backspace, tab, line feed, form feed and carriage return
    // escaped for a JSON string; every other character is kept.
    static std::string Escape(std::string_view aText);

protected:
    ZelJSONItem() = default;
    ZelJSONItem(const ZelJSONItem&) = default;
    ZelJSONItem& operator=(const ZelJSONItem&) = default;

    // True when the text is exactly what the typed setter writes for the value the getter reads.
    bool IsCanonicalInt() const;
    bool IsCanonicalFloat() const;
    bool IsCanonicalDouble() const;
    bool IsCanonicalBool() const;

private:
    std::string _key;
    std::string _value;
};

} // namespace Zelkit::Json
