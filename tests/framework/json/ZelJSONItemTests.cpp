/*
 * Pins how the text of a JSON leaf is read as numbers, booleans, vectors, quaternions and colours,
 * how strings are escaped, and what text the setters write. Most tests wrap a literal with Text
 * and call one reader on it. Text that cannot be read is expected to give a fallback, such as 0,
 * the identity quaternion or the clear colour. The number and colour tables print the input on
 * failure, which tells the failing row apart.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/json/ZelJSONData.h"

namespace Zelkit::Json {
namespace {

ZelJSONData Text(const char* aText) { return ZelJSONData(aText); }

TEST(ZelJSONItemTest, AsIntReadsOnlyWholeIntegers) {
    struct Case {
        const char* text;
        int expected;
    };
    // White space around the number, a plus sign and leading zeros are accepted, and "042" is
    // decimal 42, not octal 34. 2147483648 is one past the int maximum and gives 0 instead of
    // wrapping, so a caller cannot tell a failed read from a real 0.
    const Case cases[] = {
        {"42", 42},
        {" 42\t", 42},
        {"+5", 5},
        {"-7", -7},
        {"042", 42},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", 0},
        {"4.0", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-5", 0},
        {"1e3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.text).AsInt(), c.expected) << '"' << c.text << '"';
    }
}

TEST(ZelJSONItemTest, AsFloatReadsPointOrCommaDecimalsAndOnlyTheWrittenExponentForm) {
    struct Case {
        const char* text;
        float expected;
    };
    // The exponent needs a capital E and a written sign: "1E+5" is 100000 and "-2.5E-01" is -2.5 *
    // 0.1 = -0.25, while "1e5" and "1E5" give 0. Point and comma are both decimal marks, so
    // "1,234.5" holds two of them and gives 0. A minus may lead or trail, but not both.
    const Case cases[] = {
        {"1.5", 1.5f},
        {"1,5", 1.5f},
        {" 2.5 ", 2.5f},
        {"-3", -3.0f},
        {"3-", -3.0f},
        {"+4", 4.0f},
        {"$5", 5.0f},
        {"-$5", -5.0f},
        {"5$", 5.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e5", 0.0f},
        {"1E5", 0.0f},
        {"1E+5", 100000.0f},
        {"-2.5E-01", -0.25f},
        {"1E+", 0.0f},
        {"E+5", 0.0f},
        {"1E+5.5", 0.0f},
        {"1,234.5", 0.0f},
        {"1.2.3", 0.0f},
        {"--1", 0.0f},
        {"-1-", 0.0f},
        {".", 0.0f},
        {"abc", 0.0f},
        {"", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.text).AsFloat(), c.expected) << '"' << c.text << '"';
        // Widening the float is harmless for values such as 1.5 or 0.25, which binary holds
        // exactly. A new row such as 0.1 would compare against the rounded float, not against the
        // double 0.1.
        EXPECT_EQ(Text(c.text).AsDouble(), static_cast<double>(c.expected)) << '"' << c.text << '"';
    }
}

TEST(ZelJSONItemTest, AsBoolIgnoresCase) {
    EXPECT_TRUE(Text("true").AsBool());
    EXPECT_TRUE(Text("TRUE").AsBool());
    // This says nothing about trimming, because unrecognised text such as "yes" is false as well.
    EXPECT_FALSE(Text(" False ").AsBool());
    EXPECT_FALSE(Text("yes").AsBool());
    EXPECT_FALSE(Text("1").AsBool());
}

TEST(ZelJSONItemTest, VectorsNeedEnoughSpaceSeparatedParts) {
    EXPECT_EQ(Text("1 2").AsVector2(), Engine::Vector2(1.0f, 2.0f));
    EXPECT_EQ(Text("1 2 3").AsVector2(), Engine::Vector2(1.0f, 2.0f));
    // Too few parts drop the whole vector, including the part that could be read; surplus parts,
    // as in the row above, are ignored.
    EXPECT_EQ(Text("1").AsVector2(), Engine::Vector2::Zero());
    // Two spaces leave an empty part, which reads as 0.
    EXPECT_EQ(Text("1  2").AsVector2(), Engine::Vector2(1.0f, 0.0f));
    // An unreadable part counts as 0 without spoiling its neighbours, and the comma belongs to the
    // number: "2,5" is one part, 2.5.
    EXPECT_EQ(Text("a 2,5").AsVector2(), Engine::Vector2(0.0f, 2.5f));
    EXPECT_EQ(Text("1 2 3").AsVector3(), Engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Text("1 2").AsVector3(), Engine::Vector3::Zero());
    EXPECT_EQ(Text("1 2 3 4").AsQuaternion(), Engine::Quaternion(1.0f, 2.0f, 3.0f, 4.0f));
    // The fallback here is the identity and not all zeros, so a failed read means no rotation.
    EXPECT_EQ(Text("1 2 3").AsQuaternion(), Engine::Quaternion::Identity());
}

TEST(ZelJSONItemTest, AsColorReadsHexOrChannels) {
    struct Case {
        const char* text;
        Engine::Color expected;
    };
    // Eight hex digits carry alpha, so 80 is 128 / 255; six leave it at 1. Nine digits are read
    // like six, which is why the trailing "12f" has no effect. In "336699", 0x33 is 51 and 51 /
    // 255 = 0.2. In the channel form an unreadable part becomes 1, unlike the 0 of vectors, and
    // three channels are too few.
    const Case cases[] = {
        {"#FF000080", {1.0f, 0.0f, 0.0f, 128 / 255.0f}},
        {"#0x00FF00", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"#00ff0012f", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"FF8000FF", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"336699", {0.2f, 0.4f, 0.6f, 1.0f}},
        {"0.5 0.25 x 1", {0.5f, 0.25f, 1.0f, 1.0f}},
        {"1 1 1", Engine::Color::Clear()},
        {"#12", Engine::Color::Clear()},
        {"#GG0000", Engine::Color::Clear()},
        {"", Engine::Color::Clear()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.text).AsColor(), c.expected) << '"' << c.text << '"';
    }
}

TEST(ZelJSONItemTest, EscapeQuotesBackslashesAndWhiteSpaceControls) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The literals are escaped for C++ too: the input C:\dir has one backslash and must come out
    // with two. UTF-8 bytes pass through unchanged.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {std::string("\x01\x1F/", 3), std::string("\x01\x1F/", 3)},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelJSONItem::Escape(c.text), c.expected);
    }
}

TEST(ZelJSONItemTest, SettersReplaceTheText) {
    ZelJSONData leaf("old");
    leaf.SetAsInt(-12);
    EXPECT_EQ(leaf.Value(), "-12");
    leaf.SetAsBool(true);
    // The capital T still reads back as true, since AsBool ignores case.
    EXPECT_EQ(leaf.Value(), "True");
    leaf.SetAsVector2({0.25f, 4.0f});
    EXPECT_EQ(leaf.Value(), "0.25 4");
    leaf.SetAsColor({0.0f, 0.0f, 1.0f, 0.0f});
    // Written as red, green, blue, alpha without a leading '#': blue 1 gives FF and alpha 0 gives
    // the last 00. AsColor accepts this eight-digit form.
    EXPECT_EQ(leaf.Value(), "0000FF00");
    leaf.SetValue("free text");
    EXPECT_EQ(leaf.Value(), "free text");
    // A leaf outside any object has no key, whatever its value.
    EXPECT_EQ(leaf.Key(), "");
}

} // namespace
} // namespace Zelkit::Json
