// Big-endian fields of preset (.fxp) and bank (.fxb) files: writing to an
// open stream, and reading from bytes in memory with every read checked
// against the bytes that are left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ambrel::fx {

// A four-character code as its characters in reading order.
using Code = char[5];

void WriteCode(std::FILE* stream, const Code& code);
void WriteInt(std::FILE* stream, std::int32_t value);
void WriteFloat(std::FILE* stream, float value);
void WriteBytes(std::FILE* stream, const void* data, std::size_t size);
void WriteZeros(std::FILE* stream, std::size_t size);

// What is left in the stream from its current position, at most `limit` bytes.
std::vector<unsigned char> ReadAtMost(std::FILE* stream, std::size_t limit);

class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t Position() const { return pos_; }
    std::size_t Left() const { return size_ - pos_; }

    // Each returns false, and consumes nothing, when too few bytes are left.
    bool Bytes(std::size_t count, const unsigned char*& at);
    bool Skip(std::size_t count);
    bool Int(std::int32_t& value);
    bool Float(float& value);
    bool CodeIs(const Code& code, bool& matches);

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace ambrel::fx
