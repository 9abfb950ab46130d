// PluginHost::Process, on the streaming thread. Only channels 0 and 1 of the
// caller's buffers are used.
#include <algorithm>
#include <cstring>

#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

void CopyFrames(float* target, const float* source, int frames) {
    std::memcpy(target, source, static_cast<std::size_t>(frames) * sizeof(float));
}

}  // namespace

void PluginHost::Process(float** inputs, float** outputs, std::int32_t frames, vst2::VstEvents* events) {
    busy_.store(true);
    // `effect_` is read once, after `busy_` is set: either Unload sees this call
    // running and waits for it before closing the record, or this call sees
    // the plug-in gone. Clearing `effect_` meanwhile does not touch the copy.
    vst2::AEffect* open = effect_.load();
    if (frames > 0 && open && open->dispatcher) {
        if (fixedBlocks_)
            ProcessFixedBlocks(open, inputs, outputs, frames, events);
        else
            ProcessNormal(open, inputs, outputs, frames, events);
    }
    busy_.store(false);
    ReleasePendingModule();
}

// Runs one block on the plug-in: replacing when it can, else accumulating
// into cleared outputs.
void PluginHost::RunPlugin(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames) {
    if (canReplacing_) {
        open->processReplacing(open, inputs, outputs, frames);
    } else if (open->process) {
        open->process(open, inputs, outputs, frames);
    }
}

void PluginHost::ProcessNormal(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames,
                               vst2::VstEvents* events) {
    if (frames > preparedFrames_) SetStreamFormat(1, static_cast<std::int32_t>(sampleRate_), frames);
    if (frames > preparedFrames_) return;  // no memory for the scratch buffers
    if (events && events->numEvents != 0) Dispatch(open, vst2::effProcessEvents, 0, 0, events);
    channelPointers_[0] = inputs[0];
    channelPointers_[1] = inputs[1];
    if (canReplacing_) {
        // In place: the filter passes the same buffers as inputs and outputs.
        RunPlugin(open, channelPointers_.data(), channelPointers_.data(), frames);
        return;
    }
    std::fill_n(primaryScratch_[0], frames, 0.0f);
    if (numOutputs_ > 1) std::fill_n(primaryScratch_[1], frames, 0.0f);
    RunPlugin(open, channelPointers_.data(), primaryScratch_.Pointers(), frames);
    CopyFrames(outputs[0], primaryScratch_[0], frames);
    CopyFrames(outputs[1], primaryScratch_[1], frames);
}

// The plug-in always sees blocks of exactly 128 frames: primaryScratch
// collects the next input block, secondaryScratch holds the last processed
// one, which goes out 128 frames late.
void PluginHost::ProcessFixedBlocks(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames,
                                    vst2::VstEvents* events) {
    if (preparedFrames_ < kFixedBlock) return;  // no memory for the scratch buffers
    int pos = 0;
    int remaining = frames;
    int next = 0;
    while (remaining + carry_ >= kFixedBlock) {
        const int take = kFixedBlock - carry_;
        for (int ch = 0; ch < 2; ++ch) {
            CopyFrames(primaryScratch_[ch] + carry_, inputs[ch] + pos, take);
            CopyFrames(outputs[ch] + pos, secondaryScratch_[ch] + carry_, take);
        }
        remaining -= take;
        pos += take;
        CollectBlockEvents(events, next, pos, remaining);
        if (blockEvents_.numEvents != 0) Dispatch(open, vst2::effProcessEvents, 0, 0, &blockEvents_);
        if (!canReplacing_) {
            std::fill_n(secondaryScratch_[0], kFixedBlock, 0.0f);
            std::fill_n(secondaryScratch_[1], kFixedBlock, 0.0f);
        }
        RunPlugin(open, primaryScratch_.Pointers(), secondaryScratch_.Pointers(), kFixedBlock);
        carry_ = 0;
    }
    for (int ch = 0; ch < 2; ++ch) {
        CopyFrames(primaryScratch_[ch] + carry_, inputs[ch] + pos, remaining);
        CopyFrames(outputs[ch] + pos, secondaryScratch_[ch] + carry_, remaining);
    }
    carry_ += remaining;
}

// The caller's events that fall before `pos` go with the block just
// completed, their offsets taken modulo the block; when the call ends with a
// partial block, every event left goes with this block at its last frame.
// Events beyond the block list's room are dropped.
void PluginHost::CollectBlockEvents(vst2::VstEvents* events, int& next, int pos, int remaining) {
    blockEvents_.numEvents = 0;
    const int total = events ? events->numEvents : 0;
    vst2::VstEvent* const* list = events ? vst2::eventPointers(*events) : nullptr;
    auto append = [this](vst2::VstEvent* event) {
        if (blockEvents_.numEvents < kMaxBlockEvents) blockEvents_.events[blockEvents_.numEvents++] = event;
    };
    for (; next < total && list[next]->deltaFrames < pos; ++next) {
        list[next]->deltaFrames %= kFixedBlock;
        append(list[next]);
    }
    if (remaining > 0 && remaining < kFixedBlock) {
        for (; next < total; ++next) {
            list[next]->deltaFrames = kFixedBlock - 1;
            append(list[next]);
        }
    }
}

}  // namespace ambrel
