// One float buffer per plug-in channel plus the pointer array that is handed
// to the plug-in. Buffers start null and are cleared whenever they are
// (re)allocated, so no uninitialised memory can reach an output.
#pragma once

#include <cstddef>
#include <vector>

namespace ambrel {

class ScratchChannels {
public:
    void Create(int channels) {
        storage_.assign(static_cast<std::size_t>(channels), {});
        pointers_.assign(static_cast<std::size_t>(channels), nullptr);
    }
    void Free() {
        storage_.clear();
        storage_.shrink_to_fit();
        pointers_.clear();
        pointers_.shrink_to_fit();
    }
    int Count() const { return static_cast<int>(pointers_.size()); }

    // Replaces buffer `channel` by a new one of `length` zeroed floats.
    float* Reallocate(int channel, int length) {
        auto& buffer = storage_[static_cast<std::size_t>(channel)];
        std::vector<float>(static_cast<std::size_t>(length), 0.0f).swap(buffer);
        return pointers_[static_cast<std::size_t>(channel)] = buffer.data();
    }

    // Zeroes the first `frames` floats of every buffer (never beyond its end).
    void Clear(int frames) {
        for (auto& buffer : storage_)
            for (std::size_t i = 0; i < buffer.size() && i < static_cast<std::size_t>(frames); ++i) buffer[i] = 0.0f;
    }

    float** Pointers() { return pointers_.data(); }
    float* operator[](int channel) const { return pointers_[static_cast<std::size_t>(channel)]; }

private:
    std::vector<std::vector<float>> storage_;
    std::vector<float*> pointers_;
};

}  // namespace ambrel
