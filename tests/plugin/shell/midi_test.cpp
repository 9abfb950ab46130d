// The MIDI controller mapping through effProcessEvents.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "plugin/engine/parameters.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

using namespace vst2;

namespace {

// The Corvane fixture plus a way to send controller messages as one event list.
class MidiTest : public CorvaneFixture {
protected:
    // Sends the events as one list; answers the dispatcher's reply.
    IntPtr send(std::initializer_list<VstMidiEvent> events) {
        // The list holds pointers into storage, so storage must stay alive until the dispatch
        // returns.
        std::vector<VstMidiEvent> storage(events);
        // Header and pointers share one block: the events array is written past the header for as
        // many entries as there are events.
        const auto list = std::make_unique<char[]>(sizeof(VstEvents) + storage.size() * sizeof(VstEvent*));
        auto* header = reinterpret_cast<VstEvents*>(list.get());
        header->numEvents = static_cast<Int32>(storage.size());
        for (std::size_t i = 0; i < storage.size(); ++i) header->events[i] = reinterpret_cast<VstEvent*>(&storage[i]);
        // Cleared just before the dispatch, so automation counts cover this list only.
        host_.clearCalls();
        return host_.dispatch(effProcessEvents, 0, 0, header);
    }
    // Three MIDI bytes in a zeroed event; byteSize is the whole struct.
    static VstMidiEvent cc(int status, int controller, int value) {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof e;
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(controller);
        e.midiData[2] = static_cast<char>(value);
        return e;
    }
};

// Each controller drives one parameter index at value / 127, so 64 gives 64/127 ≈ 0.504; status
// 0xB3, channel 4, works too, and each message sends the host exactly one audioMasterAutomate with
// that index and value.
TEST_F(MidiTest, ControllersDriveParametersAndTellTheHost) {
    struct Case {
        int controller, value, index;
        float expected;
    } cases[] = {{102, 127, 0, 1.0f}, {103, 0, 1, 0.0f},          {104, 64, 2, 64 / 127.0f}, {107, 127, 4, 1.0f},
                 {110, 127, 7, 1.0f}, {115, 64, 12, 64 / 127.0f}, {117, 0, 14, 0.0f},        {118, 127, 15, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(send({cc(0xB3, c.controller, c.value)}), 1);
        EXPECT_EQ(host_.getParameter(c.index), c.expected) << "cc " << c.controller;
        ASSERT_EQ(host_.countCalls(audioMasterAutomate), 1u) << "cc " << c.controller;
        EXPECT_EQ(host_.calls.back().index, c.index);
        EXPECT_EQ(host_.calls.back().opt, static_cast<float>(c.value) / 127.0f);
    }
}

// 64 gives about 0.504, neither 0 nor 1, so Dlyx2 stays at 0 while the host still gets its
// automation call.
TEST_F(MidiTest, SwitchesFollowOnlyTheEndValues) {
    host_.setParameter(param::kDlyx2, 0.0f);
    send({cc(0xB0, 107, 64)});
    EXPECT_EQ(host_.getParameter(param::kDlyx2), 0.0f);
    EXPECT_EQ(host_.countCalls(audioMasterAutomate), 1u) << "the host is told all the same";
}

// Controller 106 adds (v/127 − 0.5) / 127 to the base 0.3: 64 gives about 0.000031 above it, and
// the expected value goes through delayTimeMs and delayTimeValue to the centre of its step.
TEST_F(MidiTest, FineAdjustAroundTheLastDelayTime) {
    const float w = 0.3f;
    host_.setParameter(param::kDlyTime, w);
    send({cc(0xB0, 106, 64)});
    const float fine = (64.0f / 127.0f - 0.5f) / 127.0f + w;
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(delayTimeMs(fine)));
    // Fine mode keeps its base: a later coarse change does not move it.
    send({cc(0xB0, 105, 127)});
    // After the coarse controller moved DlyTime, 127 still offsets from 0.3: (1 − 0.5) / 127 + 0.3
    // ≈ 0.30394.
    send({cc(0xB0, 106, 127)});
    const float top = (1.0f - 0.5f) / 127.0f + w;
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(delayTimeMs(top)));
}

// A system message, a note on and controllers 119 and 101 are sent in one list; none may change
// Input or call the host.
TEST_F(MidiTest, OtherMessagesAreIgnored) {
    const float input = host_.getParameter(param::kInput);
    send({cc(0xF2, 102, 127),  // song position pointer: a system message
          cc(0x90, 102, 127),  // note on
          cc(0xB0, 119, 127),  // no controller for Num and Den
          cc(0xB0, 101, 127)});
    EXPECT_EQ(host_.getParameter(param::kInput), input);
    EXPECT_EQ(host_.countCalls(audioMasterAutomate), 0u);
    // Control-change bytes in an event typed as SysEx must be ignored by type.
    VstMidiEvent sysex = cc(0xB0, 102, 127);
    sysex.type = kVstSysExType;
    send({sysex});
    EXPECT_EQ(host_.getParameter(param::kInput), input);
}

}  // namespace

}  // namespace corvane
