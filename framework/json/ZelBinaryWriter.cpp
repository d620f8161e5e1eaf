/*
 * Encodes values as bytes at the end of one growing buffer; multi-byte numbers are first turned
 * into unsigned bits, which WriteLittleEndian sends out lowest byte first.
 */
#include "framework/json/ZelBinaryWriter.h"

#include <bit>

namespace Zelkit::Json {

void ZelBinaryWriter::WriteByte(std::uint8_t aValue) { _bytes.push_back(aValue); }

void ZelBinaryWriter::WriteInt32(std::int32_t aValue) {
    WriteLittleEndian(static_cast<std::uint32_t>(aValue), 4);
}

void ZelBinaryWriter::WriteFloat(float aValue) { WriteLittleEndian(std::bit_cast<std::uint32_t>(aValue), 4); }

void ZelBinaryWriter::WriteDouble(double aValue) { WriteLittleEndian(std::bit_cast<std::uint64_t>(aValue), 8); }

void ZelBinaryWriter::WriteBool(bool aValue) { WriteByte(aValue ? 1 : 0); }

void ZelBinaryWriter::WriteString(std::string_view aUtf8) {
    std::uint64_t length = aUtf8.size();
    while (length >= 0x80) {
        // The cast keeps the low seven bits and the continuation bit: length 300 gives AC here,
        // then 02 after the loop. An empty string writes a single zero byte.
        WriteByte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(length));
    _bytes.insert(_bytes.end(), aUtf8.begin(), aUtf8.end());
}

void ZelBinaryWriter::WriteLittleEndian(std::uint64_t aBits, int aByteCount) {
    for (int i = 0; i < aByteCount; ++i) {
        WriteByte(static_cast<std::uint8_t>(aBits >> (8 * i)));
    }
}

} // namespace Zelkit::Json
