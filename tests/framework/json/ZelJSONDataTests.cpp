/*
 * Checks how a ZelJSONData leaf turns a value into text and into tagged bytes, and how it reads
 * the value back. One table drives the comparison of text and bytes; the later tests cover number
 * formats, round trips and copies. The bytes go through a ZelBinaryWriter, so the expected strings
 * carry its variable-length prefix after the tag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/json/ZelBinaryWriter.h"
#include "framework/json/ZelJSONData.h"

namespace Zelkit::Json {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes SerializeLeaf(const ZelJSONData& aLeaf) {
    ZelBinaryWriter writer;
    aLeaf.Serialize(writer);
    return writer.Bytes();
}

// The caller spells out the length prefix instead of having it computed, so a wrong length in the
// output can't be hidden by the same mistake here.
Bytes TextBytes(std::uint8_t aTag, std::vector<std::uint8_t> aPrefix, std::string_view aText) {
    Bytes bytes{aTag};
    bytes.insert(bytes.end(), aPrefix.begin(), aPrefix.end());
    bytes.insert(bytes.end(), aText.begin(), aText.end());
    return bytes;
}

struct LeafCase {
    const char* name;
    std::shared_ptr<ZelJSONData> leaf;
    std::string text;
    Bytes bytes;
};

// Taking the value by copy turns a string literal into a const char*, so Leaf("5") reaches the
// text constructor with a pointer and not an array.
template <typename V>
std::shared_ptr<ZelJSONData> Leaf(V aValue) {
    return std::make_shared<ZelJSONData>(aValue);
}

std::vector<LeafCase> LeafCases() {
    const std::string longText(200, 'x');
    // The tag follows the content, not the C++ type: text "5" and 4.0f are both written as ints.
    // "05", "+5" and " 42" stay text, as an int would not print back the same, and -0.0f stays a
    // float to keep its sign. Lengths count unescaped bytes, so a"b, a line feed and c make 5, and
    // 200 is 72 + 0x80 = 0xC8, then 1.
    return {
        {"int 5", Leaf(5), "5", {4, 5, 0, 0, 0}},
        {"text 5", Leaf("5"), "5", {4, 5, 0, 0, 0}},
        {"text 05", Leaf("05"), "\"05\"", TextBytes(3, {2}, "05")},
        {"text +5", Leaf("+5"), "\"+5\"", TextBytes(3, {2}, "+5")},
        {"text with space", Leaf(" 42"), "\" 42\"", TextBytes(3, {3}, " 42")},
        {"negative int", Leaf(-2), "-2", {4, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"int byte order", Leaf(0x01020304), "16909060", {4, 0x04, 0x03, 0x02, 0x01}},
        {"smallest int", Leaf(std::numeric_limits<int>::min()), "-2147483648", {4, 0x00, 0x00, 0x00, 0x80}},
        {"float 1.5", Leaf(1.5f), "\"1.5\"", {7, 0x00, 0x00, 0xC0, 0x3F}},
        {"whole float is an int", Leaf(4.0f), "4", {4, 4, 0, 0, 0}},
        {"negative zero", Leaf(-0.0f), "\"-0\"", {7, 0x00, 0x00, 0x00, 0x80}},
        {"double that a float reproduces", Leaf(0.1), "\"0.1\"", {7, 0xCD, 0xCC, 0xCC, 0x3D}},
        {"double", Leaf(0.123456789), "\"0.123456789\"", {5, 0x5F, 0x63, 0x39, 0x37, 0xDD, 0x9A, 0xBF, 0x3F}},
        {"bool true", Leaf(true), "\"True\"", {6, 1}},
        {"bool false", Leaf(false), "\"False\"", {6, 0}},
        {"lower-case true is text", Leaf("true"), "\"true\"", TextBytes(3, {4}, "true")},
        {"empty text", Leaf(""), "\"\"", {3, 0}},
        {"quote and line feed", Leaf("a\"b\nc"), "\"a\\\"b\\nc\"", TextBytes(3, {5}, "a\"b\nc")},
        {"two-byte character", Leaf("\xC3\xA9"), "\"\xC3\xA9\"", {3, 2, 0xC3, 0xA9}},
        {"long text", Leaf(longText), "\"" + longText + "\"", TextBytes(3, {0xC8, 0x01}, longText)},
        {"vector2", Leaf(Engine::Vector2(1.0f, -2.5f)), "\"1 -2.5\"", TextBytes(3, {6}, "1 -2.5")},
        {"vector3", Leaf(Engine::Vector3(0.5f, 0.0f, 3.0f)), "\"0.5 0 3\"", TextBytes(3, {7}, "0.5 0 3")},
        {"quaternion", Leaf(Engine::Quaternion::Identity()), "\"0 0 0 1\"", TextBytes(3, {7}, "0 0 0 1")},
        {"colour", Leaf(Engine::Color(1.0f, 0.5f, 0.0f, 1.0f)), "\"FF8000FF\"", TextBytes(3, {8}, "FF8000FF")},
    };
}

TEST(ZelJSONDataTest, WritesEachKindAsTextAndBytes) {
    for (const LeafCase& c : LeafCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.leaf->ToString(), c.text);
        // The indent passed to Export must make no difference for a single leaf.
        EXPECT_EQ(c.leaf->Export("    "), c.text);
        EXPECT_EQ(SerializeLeaf(*c.leaf), c.bytes);
    }
}

TEST(ZelJSONDataTest, SerializeAppendsToWhatTheWriterHolds) {
    ZelBinaryWriter writer;
    ZelJSONData(1).Serialize(writer);
    ZelJSONData(true).Serialize(writer);
    // The second leaf's tag 6 directly follows the first leaf's four value bytes, with no
    // separator and no reset.
    EXPECT_EQ(writer.Bytes(), (Bytes{4, 1, 0, 0, 0, 6, 1}));
}

TEST(ZelJSONDataTest, NumbersAreWrittenInTheGeneralFormAndReadBack) {
    struct FloatCase {
        float value;
        const char* text;
    };
    // The pairs mark where the notation changes: 1e14 is written out but 1e15 gets an exponent,
    // and 0.00001 is plain but 1e-6 becomes 1E-06, with at least two exponent digits. 1e14f is a
    // whole number yet keeps the float tag, as it doesn't fit an int.
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {123456.79f, "123456.79"},
        {1e14f, "100000000000000"},
        {1e15f, "1E+15"},
        {1e20f, "1E+20"},
        {1e30f, "1E+30"},
        {-1.5e20f, "-1.5E+20"},
        {0.00001f, "0.00001"},
        {1e-6f, "1E-06"},
        {-1e-20f, "-1E-20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.text);
        ZelJSONData leaf(c.value);
        EXPECT_EQ(leaf.Value(), c.text);
        // Exact equality is intended: the text must hold enough digits to give back the same
        // float.
        EXPECT_EQ(leaf.AsFloat(), c.value);
        EXPECT_EQ(SerializeLeaf(leaf).front(), 7);
    }
    struct DoubleCase {
        double value;
        const char* text;
    };
    // A float can reproduce none of these, which is why they keep tag 5; a double such as 0.1
    // would get the float tag 7, as in the table above.
    const DoubleCase doubles[] = {
        {0.123456789, "0.123456789"},
        {2.718281828459045, "2.718281828459045"},
        {-1e300, "-1E+300"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.text);
        ZelJSONData leaf(c.value);
        EXPECT_EQ(leaf.Value(), c.text);
        EXPECT_EQ(leaf.AsDouble(), c.value);
        EXPECT_EQ(SerializeLeaf(leaf).front(), 5);
    }
}

TEST(ZelJSONDataTest, NonFiniteNumbersRoundTrip) {
    ZelJSONData nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.Value(), "NaN");
    // NaN compares unequal to itself, so isnan is needed here where the infinity below can use
    // equality.
    EXPECT_TRUE(std::isnan(nan.AsFloat()));
    EXPECT_EQ(SerializeLeaf(nan).front(), 7);

    ZelJSONData negativeInfinity(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(negativeInfinity.Value(), "-Infinity");
    EXPECT_EQ(negativeInfinity.AsDouble(), -std::numeric_limits<double>::infinity());
}

TEST(ZelJSONDataTest, VectorsRotationsAndBoolsRoundTrip) {
    // Vectors are written as text with spaces between the components, so reading one back has to
    // split it and parse each number, including signs and very small values.
    const Engine::Vector3 position(-1.25f, 1e-7f, 42.0f);
    EXPECT_EQ(ZelJSONData(position).AsVector3(), position);
    const Engine::Vector2 point(0.3f, -7.0f);
    EXPECT_EQ(ZelJSONData(point).AsVector2(), point);
    const Engine::Quaternion rotation(0.1f, -0.2f, 0.3f, 0.927362f);
    EXPECT_EQ(ZelJSONData(rotation).AsQuaternion(), rotation);
    EXPECT_TRUE(ZelJSONData(true).AsBool());
    EXPECT_FALSE(ZelJSONData(false).AsBool());
}

TEST(ZelJSONDataTest, WrittenColourReadsBackAtEightBitPrecision) {
    const Engine::Color colours[] = {{1.0f, 0.5f, 0.0f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.8f}, Engine::Color::Clear()};
    for (const Engine::Color& colour : colours) {
        ZelJSONData leaf(colour);
        // Each channel is written as two hex digits, so 0.5 becomes 80, which is 128 / 255 or
        // about 0.502. The result is therefore compared with the colour rounded through Color32,
        // not with the original.
        EXPECT_EQ(leaf.AsColor(), Engine::Color32::From(colour).ToColor()) << leaf.Value();
    }
}

TEST(ZelJSONDataTest, CopiesKeepTheirOwnValue) {
    ZelJSONData original(3);
    ZelJSONData copy = original;
    // Changing the copy must not reach the original, which it would if both shared one stored
    // value.
    copy.SetAsInt(4);
    EXPECT_EQ(original.AsInt(), 3);
    EXPECT_EQ(copy.AsInt(), 4);
}

} // namespace
} // namespace Zelkit::Json
