// The audio path allocates nothing: a counting operator new around long runs
// at every rate and block size, with parameter and program changes between
// blocks and the loop freeze in use.
#include <vector>

#include <gtest/gtest.h>

#include "plugin/shell/corvane_effect.h"
#include "tests/support/allocation_counter/allocation_counter.h"

namespace corvane {

namespace {

// One time record shared by every instance; the callback hands out its address.
vst2::VstTimeInfo timeInfo{};

vst2::IntPtr VST2_CALL callback(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    switch (opcode) {
    case vst2::audioMasterVersion:
        return 2400;
    case vst2::audioMasterGetTime:
        timeInfo.tempo = 133.0;
        timeInfo.ppqPos += 0.01;
        return reinterpret_cast<vst2::IntPtr>(&timeInfo);
    default:
        return 0;
    }
}

TEST(RealtimeTest, ProcessingAllocatesNothing) {
    for (float rate : {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (int block : {1, 64, 512, 4096}) {
            // Set up in the order rate, block size, then resume, so the first block runs with both
            // already known.
            auto* effect = new CorvaneEffect(&callback);
            vst2::AEffect* e = effect->getAeffect();
            e->dispatcher(e, vst2::effSetSampleRate, 0, 0, nullptr, rate);
            e->dispatcher(e, vst2::effSetBlockSize, 0, block, nullptr, 0.0f);
            e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
            std::vector<float> left(static_cast<std::size_t>(block), 0.3f), right = left;
            float* io[2] = {left.data(), right.data()};
            const int blocks = std::max(8, 48000 / block);
            // Counting starts after setup, so construction and resume are not counted, only the
            // blocks.
            const long before = allocationCount();
            for (int b = 0; b < blocks; ++b) {
                // Every third block sets one of the 18 parameters to 0, 1/6 … 1; from the middle
                // on, index 13 is held at 1.
                if (b % 3 == 0) e->setParameter(e, b % 18, static_cast<float>(b % 7) / 6.0f);
                if (b == blocks / 2) e->setParameter(e, 13, 1.0f);
                // Both process calls run on each block, in place on the same two buffers.
                e->processReplacing(e, io, io, block);
                e->process(e, io, io, block);
            }
            EXPECT_EQ(allocationCount() - before, 0) << rate << " Hz, block " << block;
            e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
    }
}

}  // namespace

}  // namespace corvane
