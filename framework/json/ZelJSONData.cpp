/*
 * Implements the leaf node, whose constructors turn their argument into text through the base
 * class setters. ToString and Serialize work the type out again by testing whether the text is
 * exactly what a typed setter would write. The constructor's argument type is not kept: 7.0f is
 * stored as "7" and comes out as an integer.
 */
#include "framework/json/ZelJSONData.h"

#include "framework/json/ZelBinaryWriter.h"
#include "framework/json/ZelJSONBinaryTag.h"

namespace Zelkit::Json {

namespace {
void WriteTag(ZelBinaryWriter& aWriter, ZelJSONBinaryTag aTag) { aWriter.WriteByte(static_cast<std::uint8_t>(aTag)); }
} // namespace

ZelJSONData::ZelJSONData(std::string aValue) { SetValue(std::move(aValue)); }
// Without this overload a character pointer would convert to bool rather than to a string. Null
// becomes empty text.
ZelJSONData::ZelJSONData(const char* aValue) { SetValue(aValue ? aValue : ""); }
ZelJSONData::ZelJSONData(int aValue) { SetAsInt(aValue); }
ZelJSONData::ZelJSONData(float aValue) { SetAsFloat(aValue); }
ZelJSONData::ZelJSONData(double aValue) { SetAsDouble(aValue); }
ZelJSONData::ZelJSONData(bool aValue) { SetAsBool(aValue); }
ZelJSONData::ZelJSONData(Engine::Vector2 aValue) { SetAsVector2(aValue); }
ZelJSONData::ZelJSONData(Engine::Vector3 aValue) { SetAsVector3(aValue); }
ZelJSONData::ZelJSONData(Engine::Quaternion aValue) { SetAsQuaternion(aValue); }
ZelJSONData::ZelJSONData(Engine::Color aValue) { SetAsColor(aValue); }

std::string ZelJSONData::ToString() const {
    if (IsCanonicalInt()) return Value();
    return "\"" + Escape(Value()) + "\"";
}

std::string ZelJSONData::Export(std::string_view) const { return ToString(); }

void ZelJSONData::Serialize(ZelBinaryWriter& aWriter) const {
    // The order matters because one text can pass several tests: "0.5" is canonical as float and
    // double and goes out as float, while "0.123456789" needs a double. Lower-case "true" passes
    // none and stays a string.
    if (IsCanonicalInt()) {
        WriteTag(aWriter, ZelJSONBinaryTag::IntValue);
        aWriter.WriteInt32(AsInt());
    } else if (IsCanonicalFloat()) {
        WriteTag(aWriter, ZelJSONBinaryTag::FloatValue);
        aWriter.WriteFloat(AsFloat());
    } else if (IsCanonicalDouble()) {
        WriteTag(aWriter, ZelJSONBinaryTag::DoubleValue);
        aWriter.WriteDouble(AsDouble());
    } else if (IsCanonicalBool()) {
        WriteTag(aWriter, ZelJSONBinaryTag::BoolValue);
        aWriter.WriteBool(AsBool());
    } else {
        WriteTag(aWriter, ZelJSONBinaryTag::Value);
        aWriter.WriteString(Value());
    }
}

} // namespace Zelkit::Json
