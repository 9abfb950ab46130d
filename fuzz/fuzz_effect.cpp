#include "fuzz/fuzz_effect.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugin/shell/corvane_effect.h"

namespace fuzz {
namespace {

vst2::VstTimeInfo timeInfo{};

vst2::IntPtr VST2_CALL hostCallback(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    switch (opcode) {
    case vst2::audioMasterVersion:
        return 2400;
    case vst2::audioMasterGetTime:
        timeInfo.tempo = 128.0;
        timeInfo.ppqPos += 0.25;
        return reinterpret_cast<vst2::IntPtr>(&timeInfo);
    default:
        return 0;
    }
}

}  // namespace

float Input::bitsAsFloat() {
    const std::uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

FuzzEffect::FuzzEffect() : effect_((new corvane::CorvaneEffect(&hostCallback))->getAeffect()) {
    timeInfo = {};
    dispatch(vst2::effOpen, 0, 0, nullptr, 0.0f);
}

FuzzEffect::~FuzzEffect() { dispatch(vst2::effClose, 0, 0, nullptr, 0.0f); }

vst2::IntPtr FuzzEffect::dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void FuzzEffect::setParameter(vst2::Int32 index, float value) { effect_->setParameter(effect_, index, value); }

float FuzzEffect::getParameter(vst2::Int32 index) { return effect_->getParameter(effect_, index); }

void FuzzEffect::process(int frames, bool replacing, bool inPlace) {
    if (frames < 0 || frames > kMaxFrames) frames = kMaxFrames;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < frames; ++i) buffers_[c][i] = std::sin(0.01f * static_cast<float>(i * (c + 1))) * 0.8f;
    float* in[2] = {buffers_[0], buffers_[1]};
    float* out[2] = {inPlace ? buffers_[0] : buffers_[2], inPlace ? buffers_[1] : buffers_[3]};
    if (replacing)
        effect_->processReplacing(effect_, in, out, frames);
    else
        effect_->process(effect_, in, out, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            if (!std::isfinite(out[c][i])) {
                std::fprintf(stderr, "non-finite output %g at channel %d, frame %d\n", static_cast<double>(out[c][i]),
                             c, i);
                std::abort();
            }
}

}  // namespace fuzz
