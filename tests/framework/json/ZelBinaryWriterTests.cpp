/*
 * Pins the bytes ZelBinaryWriter produces for string length prefixes and fixed-size values,
 * reading them back from the writer's buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/json/ZelBinaryWriter.h"

namespace Zelkit::Json {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ZelBinaryWriterTest, StringLengthIsASevenBitVariableInteger) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The low seven bits come first, and the high bit marks that more follow: 300 is 2 * 128 + 44,
    // giving 44 + 0x80 = 0xAC, then 2. The lengths 127, 128 and 16384 sit where the prefix grows.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        ZelBinaryWriter writer;
        const std::string text(c.length, 'a');
        writer.WriteString(text);
        const Bytes& bytes = writer.Bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
    }
}

TEST(ZelBinaryWriterTest, NumbersAreLittleEndian) {
    ZelBinaryWriter writer;
    writer.WriteInt32(-1);
    writer.WriteFloat(1.0f);
    writer.WriteDouble(1.0);
    writer.WriteBool(true);
    writer.WriteByte(0xAB);
    EXPECT_EQ(writer.Bytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0xF0, 0x3F, 0x01, 0xAB}));
}

} // namespace
} // namespace Zelkit::Json
