// A Corvane instance for one fuzz input, created through the effect class
// with a host callback that answers like a simple host, and the checks every
// fuzzer applies to what comes out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst2/vst2.h"

namespace fuzz {

// Reads fields from the input front to back; reads past its end give zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t left() const { return size_ - pos_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t u32() { return u16() | static_cast<std::uint32_t>(u16()) << 16; }
    float bitsAsFloat();
    const std::uint8_t* rest() const { return data_ + pos_; }
    void skip(std::size_t count) { pos_ += count < left() ? count : left(); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class FuzzEffect {
public:
    FuzzEffect();
    ~FuzzEffect();  // effClose
    FuzzEffect(const FuzzEffect&) = delete;
    FuzzEffect& operator=(const FuzzEffect&) = delete;

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);
    // Processes `frames` (at most kMaxFrames) of a fixed test signal, in
    // place or not, and stops the run on non-finite output.
    void process(int frames, bool replacing, bool inPlace);
    void setParameter(vst2::Int32 index, float value);
    float getParameter(vst2::Int32 index);

    static constexpr int kMaxFrames = 4096;

private:
    vst2::AEffect* effect_;
    float buffers_[4][kMaxFrames];
};

}  // namespace fuzz
