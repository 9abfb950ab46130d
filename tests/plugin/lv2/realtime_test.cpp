// Corvane.lv2's run allocates nothing: a counting operator new around runs at
// several rates and block sizes, with port changes, MIDI, time positions, the
// loop freeze and empty runs between them.
#include <vector>

#include <gtest/gtest.h>

#include "plugin/lv2/port_layout.h"
#include "tests/support/allocation_counter/allocation_counter.h"
#include "tests/support/lv2/lv2_host.h"

namespace corvane::lv2 {

namespace {

// Each rate and block-size pair gets a new instance, so nothing from one run carries into the
// next; the check covers blocks from one frame up to 4096.
TEST(Lv2RealtimeTest, RunAllocatesNothing) {
    lv2host::World world;
    for (double rate : {22050.0, 44100.0, 96000.0, 192000.0}) {
        for (std::uint32_t block : {1u, 64u, 4096u}) {
            lv2host::Instance instance(world, kPluginUri, {.sampleRate = rate});
            ASSERT_TRUE(instance.valid());
            instance.activate();
            std::vector<float> left(block, 0.3f), right = left;
            lv2host::Position position;
            position.beatsPerMinute = 133.0;
            position.bar = 2;
            position.barBeat = 0.5;
            position.speed = 1.0;
            instance.timePosition(position);
            instance.midi(0xB0, 104, 90);
            // This first run is outside the counting, so work done only on a first run is not
            // charged to the loop below.
            instance.run(left.data(), right.data(), left.data(), right.data(), block);  // maps the URIs once
            // Block 64 gives 48000 / 64 = 750 blocks, block 4096 gives 11, and block 1 gives
            // 48000; the floor of 8 takes over only for blocks above 6000 frames.
            const int blocks = std::max(8, 48000 / static_cast<int>(block));
            long counted = 0;
            for (int b = 0; b < blocks; ++b) {
                // Every third block writes one control port, stepping through the parameters by
                // symbol with values 0, 1/6 … 1.
                if (b % 3 == 0)
                    instance.control(kParameters[b % param::kNumParams].symbol) = static_cast<float>(b % 7) / 6.0f;
                // From the middle block on, RptInf is 1, so the second half runs with the loop
                // freeze.
                if (b == blocks / 2) instance.control(kParameters[param::kRptInf].symbol) = 1.0f;
                if (b % 5 == 0) {
                    instance.midi(0xB0, 106, static_cast<std::uint8_t>(b % 128));
                    instance.timePosition(position);
                }
                // Only the run itself is counted; the port writes, MIDI and time positions queued
                // before it are not.
                const long before = allocationCount();
                // Every seventh block is a run of zero frames; input and output share the same
                // buffers.
                instance.run(left.data(), right.data(), left.data(), right.data(), b % 7 == 6 ? 0 : block);
                counted += allocationCount() - before;
            }
            EXPECT_EQ(counted, 0) << rate << " Hz, block " << block;
        }
    }
}

}  // namespace

}  // namespace corvane::lv2
