// A Corvane instance for the fuzzers, created through the effect class with
// a host callback that answers like a simple host, the checks every fuzzer
// applies to what comes out, and the way back to the state the instance was
// created in, so that one instance serves a whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "plugin/engine/parameters.h"
#include "vst2/vst2.h"

namespace corvane {
class CorvaneEffect;
}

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
    // What a new instance has been through: effOpen, or effOpen and a resume.
    enum class Start { opened, resumed };

    explicit FuzzEffect(Start start);
    ~FuzzEffect();  // effClose
    FuzzEffect(const FuzzEffect&) = delete;
    FuzzEffect& operator=(const FuzzEffect&) = delete;

    // The calls a host makes. dispatch notes what no host call can undo.
    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);
    // Processes `frames` (at most kMaxFrames) of a fixed test signal, in
    // place or not, and stops the run on non-finite output.
    void process(int frames, bool replacing, bool inPlace);
    void setParameter(vst2::Int32 index, float value);
    float getParameter(vst2::Int32 index);
    // The output of the last process call.
    const float* output(int channel) const { return output_[channel]; }

    // The tempo the host reports from now on (it starts at 128 BPM).
    void setHostTempo(double bpm) { hostTempo_ = bpm; }

    // Brings the instance back to the state it was created in, through the
    // dispatcher as a host would; false when it has been where no host call
    // returns from (a fine-adjusting MIDI controller, which holds its base
    // for good; a resume at a sample rate other than the first, after which
    // the level compressor's ring no longer has its first length), and it
    // must be replaced.
    bool returnToStart();

    corvane::CorvaneEffect& effect() { return *effect_; }

    static constexpr int kMaxFrames = 4096;

private:
    static vst2::IntPtr VST2_CALL hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                               vst2::IntPtr value, void* ptr, float opt);
    void noteEvents(const vst2::VstEvents& events);
    void setParameters(const std::array<float, corvane::param::kNumParams>& values);
    void restorePrograms();
    void settleAudioPath();

    Start start_;
    corvane::CorvaneEffect* effect_;
    vst2::AEffect* aeffect_;
    double hostTempo_;
    int hostOutputLatency_ = 0;
    vst2::VstTimeInfo timeInfo_{};
    int startRate_;
    int startDisplayLatency_;
    int startKnobMode_;
    double startTempo_;
    bool unreturnable_ = false;
    float buffers_[4][kMaxFrames];
    float* output_[2] = {buffers_[2], buffers_[3]};
};

// The instance a fuzzer keeps for its run. Taken for an input, it is given
// back at the input's end and returned to its start there, so that whatever
// the return meets is laid to the input that caused it; where it cannot
// return, a new instance takes its place.
class EffectKeeper {
public:
    explicit EffectKeeper(FuzzEffect::Start start) : start_(start) {}
    FuzzEffect& take();
    void giveBack();

private:
    FuzzEffect::Start start_;
    std::unique_ptr<FuzzEffect> effect_;
};

}  // namespace fuzz
