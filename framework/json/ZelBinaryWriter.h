#pragma once
// Appends values to a byte buffer in the JSON model's binary form: little-endian numbers and
// strings prefixed with their UTF-8 byte count as a 7-bit variable-length integer.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Zelkit::Json {

class ZelBinaryWriter {
public:
    void WriteByte(std::uint8_t aValue);
    void WriteInt32(std::int32_t aValue);
    void WriteFloat(float aValue);
    void WriteDouble(double aValue);
    void WriteBool(bool aValue);
    // The byte count (low 7 bits first, high bit set while more follow), then the bytes as given.
    void WriteString(std::string_view aUtf8);

    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    void WriteLittleEndian(std::uint64_t aBits, int aByteCount);

    std::vector<std::uint8_t> _bytes;
};

} // namespace Zelkit::Json
