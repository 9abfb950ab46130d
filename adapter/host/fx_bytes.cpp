/*
 * Writes preset and bank fields to a stream in big-endian order, and reads them back through
 * Reader, which walks a byte vector with a position and refuses any read that would pass its end.
 * ReadAtMost fills that vector from the stream first, so every later read works on memory rather
 * than on the file. Floats travel as the big-endian form of their raw bit pattern.
 */
#include "adapter/host/fx_bytes.h"

#include <algorithm>

namespace ambrel::fx {
namespace {

std::uint32_t FromBigEndian(const unsigned char* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

void WriteBytes(std::FILE* stream, const void* data, std::size_t size) {
    // fwrite is not called at all for zero bytes.
    if (size) std::fwrite(data, 1, size, stream);
}

// Only the four characters go out, never the terminator the five-byte array holds.
void WriteCode(std::FILE* stream, const Code& code) { WriteBytes(stream, code, 4); }

void WriteInt(std::FILE* stream, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                    static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    WriteBytes(stream, bytes, 4);
}

void WriteFloat(std::FILE* stream, float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteInt(stream, bits);
}

void WriteZeros(std::FILE* stream, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) std::fputc(0, stream);
}

std::vector<unsigned char> ReadAtMost(std::FILE* stream, std::size_t limit) {
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    std::size_t got;
    while (bytes.size() < limit &&
           (got = std::fread(block, 1, std::min(sizeof block, limit - bytes.size()), stream)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    return bytes;
}

bool Reader::Bytes(std::size_t count, const unsigned char*& at) {
    // Checking against Left() keeps pos_ from passing size_, and leaves the position unmoved on
    // failure.
    if (count > Left()) return false;
    at = data_ + pos_;
    pos_ += count;
    return true;
}

bool Reader::Skip(std::size_t count) {
    const unsigned char* at;
    return Bytes(count, at);
}

bool Reader::Int(std::int32_t& value) {
    const unsigned char* at;
    if (!Bytes(4, at)) return false;
    value = static_cast<std::int32_t>(FromBigEndian(at));
    return true;
}

bool Reader::Float(float& value) {
    std::int32_t bits;
    if (!Int(bits)) return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

bool Reader::CodeIs(const Code& code, bool& matches) {
    const unsigned char* at;
    if (!Bytes(4, at)) return false;
    // The four bytes are consumed whether or not they match; false means only that fewer than four
    // were left.
    matches = std::memcmp(at, code, 4) == 0;
    return true;
}

}  // namespace ambrel::fx
