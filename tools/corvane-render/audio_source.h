// Where the render loop takes its input from: an audio file or the demo.
#pragma once

#include <vector>

namespace render {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills up to frames samples per channel; returns how many, 0 at the end.
    virtual int read(float* left, float* right, int frames) = 0;
};

// Stereo audio held in memory (the synthesised demo).
struct StereoBuffer {
    int sampleRate = 0;
    std::vector<float> left;
    std::vector<float> right;
    long long frames() const { return static_cast<long long>(left.size()); }
};

class MemorySource : public AudioSource {
public:
    explicit MemorySource(const StereoBuffer& buffer) : buffer_(buffer) {}
    int read(float* left, float* right, int frames) override;

private:
    const StereoBuffer& buffer_;
    std::size_t position_ = 0;
};

}  // namespace render
