// The processor's process call allocates nothing: a counting operator new
// around long runs with parameter changes, program switches, mapped
// controllers, the host's tempo, states handed over while processing and the
// changes it reports. The processor is linked in (the counter must see its
// calls); the host's lists here have fixed room, so the host allocates
// nothing either.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/state/state_record.h"
#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/module_facts.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/linked_processor.h"
#include "tests/support/allocation_counter/allocation_counter.h"
#include "tests/support/vst3/host_objects.h"

namespace corvane::vst3 {

namespace {

// This value queue for one parameter keeps its points in a fixed array of 8, so adding a point
// never allocates. A ninth point is refused with kResultFalse.
class FixedQueue final : public vst3host::LivesWithTest<IParamValueQueue> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override {
        return queryInterfaceOf<IParamValueQueue>(this, iid, obj);
    }
    uint32 VST3_CALL getParameterId() override { return id; }
    int32 VST3_CALL getPointCount() override { return count; }
    tresult VST3_CALL getPoint(int32 index, int32* offset, double* value) override {
        // Out-of-range indexes leave both outputs untouched.
        if (index < 0 || index >= count) return kInvalidArgument;
        *offset = points[static_cast<std::size_t>(index)].first;
        *value = points[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    tresult VST3_CALL addPoint(int32 offset, double value, int32* index) override {
        if (count == static_cast<int32>(points.size())) return kResultFalse;
        points[static_cast<std::size_t>(count)] = {offset, value};
        *index = count++;
        return kResultOk;
    }
    // FixedChanges sets this when it hands the queue out.
    ParamID id = 0;
    int32 count = 0;
    std::array<std::pair<int32, double>, 8> points{};
};

// This list holds up to 40 queues, of which the first `used` are live. clear only resets `used`,
// and a reused queue is emptied when it is handed out again.
class FixedChanges final : public vst3host::LivesWithTest<IParameterChanges> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override {
        return queryInterfaceOf<IParameterChanges>(this, iid, obj);
    }
    int32 VST3_CALL getParameterCount() override { return used; }
    IParamValueQueue* VST3_CALL getParameterData(int32 index) override {
        return index >= 0 && index < used ? &queues[static_cast<std::size_t>(index)] : nullptr;
    }
    IParamValueQueue* VST3_CALL addParameterData(const uint32* id, int32* index) override {
        for (int32 i = 0; i < used; ++i)
            if (queues[static_cast<std::size_t>(i)].id == *id) return &queues[static_cast<std::size_t>(*index = i)];
        // When all 40 queues are in use this returns null, and add() then drops the point.
        if (used == static_cast<int32>(queues.size())) return nullptr;
        FixedQueue& queue = queues[static_cast<std::size_t>(*index = used++)];
        queue.id = *id;
        // The count must be reset because clear() leaves old points behind in reused queues.
        queue.count = 0;
        return &queue;
    }
    void clear() { used = 0; }
    void add(ParamID id, int32 offset, double value) {
        int32 index = 0;
        // The index variable is reused for the point index, and its result is not read.
        if (IParamValueQueue* queue = addParameterData(&id, &index)) queue->addPoint(offset, value, &index);
    }
    std::array<FixedQueue, 40> queues{};
    int32 used = 0;
};

// A VST 2 bank of 16 programs at middle values, program 3 current.
std::vector<unsigned char> vst2Bank() {
    std::vector<unsigned char> bytes;
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(w >> (24 - 8 * i)));
    };
    const auto code = [&](const char* text) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(text[i]));
    };
    // The comma operator runs the writes left to right: kind, size, version 2, ID, version 1, 16
    // programs and current program 3, followed by 124 zero bytes.
    code("CcnK"), word(2196), code("FxBk"), word(2), code(kVst2UniqueId), word(1), word(16), word(3);
    bytes.resize(bytes.size() + 124);
    for (int p = 0; p < 16; ++p) {
        code("CcnK"), word(120), code("FxCk"), word(1), code(kVst2UniqueId), word(1), word(18);
        // The 28-byte program name is filled with 'x'.
        bytes.resize(bytes.size() + 28, 'x');
        // 0x3F000000 is the bit pattern of 0.5f, and switches are 0.
        for (int i = 0; i < 18; ++i) word(isSwitch(i) ? 0 : 0x3F000000);
    }
    return bytes;
}

TEST(Vst3Realtime, ProcessAllocatesNothing) {
    LinkedProcessor linked;
    // This fails if creation, initialisation or the IAudioProcessor query failed.
    ASSERT_TRUE(linked.processor);
    IComponent* component = linked.component;
    IAudioProcessor* processor = linked.processor;

    // Two states to hand over: the record of another program, and a VST 2 bank.
    vst3host::MemoryStream saved;
    component->getState(&saved);
    std::vector<unsigned char> recordBytes = saved.bytes();
    ASSERT_EQ(recordBytes.size(), state::kRecordSize);
    // The current state is saved and checked to be one record long, and byte 12 is changed so the
    // handed-over record differs from it.
    recordBytes[12] = 5;
    vst3host::MemoryStream record(recordBytes), bank(vst2Bank());

    // Each block size gets its own setup, activation and deactivation.
    for (int block : {1, 64, 512, 4096}) {
        ProcessSetup setup{kRealtime, kSample32, block, 48000.0};
        ASSERT_EQ(processor->setupProcessing(&setup), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
        std::vector<float> left(static_cast<std::size_t>(block), 0.3f), right = left;
        float* io[2] = {left.data(), right.data()};
        // This is one bus of two channels with no silence flags. blockData uses it as both input
        // and output, so processing is in place.
        AudioBusBuffers buses{2, 0, {io}};
        FixedChanges in, out;
        ProcessContext time{};
        // With these flags set the processor reads tempo and musical position.
        time.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
        // data holds pointers to buses, in, out and time, so edits to them between blocks take
        // effect without rebuilding it.
        ProcessData data = blockData(buses, block, in, out, time);
        long allocations = 0;
        // The loop runs at least 8 blocks, otherwise about one second: 48000 blocks of 1, 750 of
        // 64, 93 of 512, 11 of 4096.
        for (int b = 0; b < std::max(8, 48000 / block); ++b) {
            in.clear();
            out.clear();
            // Every third block moves one of the 18 parameters to a multiple of 1/6.
            if (b % 3 == 0) in.add(static_cast<ParamID>(b % 18), 0, static_cast<double>(b % 7) / 6.0);
            // Block 0 is included here, so a program switch comes first.
            if (b % 11 == 0) in.add(kProgramId, 0, programValue(b % 16));
            if (b % 5 == 0) {
                in.add(controllerId(106), 0, 0.3);
                in.add(controllerId(104), 0, 0.9);
                // The second point for 106 joins its queue at offset 1, or at 0 when the block is
                // a single frame.
                in.add(controllerId(106), block > 1 ? 1 : 0, 0.7);
            }
            time.tempo = 90.0 + b % 40;
            time.projectTimeMusic += 0.01;
            // Blocks 7, 20, 33 and so on alternate between the record (odd) and the bank (even).
            // setState runs before the count starts, so only its effect on process is measured.
            if (b % 13 == 7) {
                vst3host::MemoryStream& state = b % 2 ? record : bank;
                // Each handover must read the stream from its start.
                state.rewind();
                EXPECT_EQ(component->setState(&state), kResultOk);
            }
            // Only allocations made during process are counted.
            const long before = allocationCount();
            EXPECT_EQ(processor->process(&data), kResultOk);
            allocations += allocationCount() - before;
        }
        EXPECT_EQ(allocations, 0) << "block " << block;
        // The processor is deactivated before the next setupProcessing.
        ASSERT_EQ(component->setActive(false), kResultOk);
    }
}

}  // namespace

}  // namespace corvane::vst3
