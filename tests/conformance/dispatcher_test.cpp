// The dispatcher under a hostile host: opcodes it does not know, capability
// queries, indices outside every range, and event lists with holes. Nothing
// may crash, answer anything but the defined values, or change the state.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

#include "plugin/engine/parameters.h"
#include "tests/conformance/conformance_support.h"

using namespace vst2;

namespace {

// Everything a host can read back: parameters (with the editor's extra
// indices), the program, the names and the display texts.
struct Snapshot {
    // Read through getParameter for indices 0 to 22, past the 18 parameters, so writes to the
    // extra indices are caught as well.
    std::vector<float> values;
    std::vector<std::string> texts;
    IntPtr program = 0;
    // The defaulted comparison covers every field, so any changed value, name, display text or
    // program number fails the test.
    bool operator==(const Snapshot&) const = default;
};

// Tests use host_, the Corvane instance that CorvaneFixture opens.
class DispatcherConformance : public CorvaneFixture {
protected:
    Snapshot snapshot() {
        Snapshot s;
        for (int i = 0; i < 23; ++i) s.values.push_back(host_.getParameter(i));
        s.program = host_.dispatch(effGetProgram);
        s.texts.push_back(programName());
        for (int p = 0; p < 16; ++p) s.texts.push_back(host_.text(effGetProgramNameIndexed, p));
        for (int i = 0; i < 18; ++i) s.texts.push_back(paramDisplay(i));
        return s;
    }
};

// Opcodes the dispatcher answers; every other one must do nothing.
const std::set<Int32> kHandled = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                  15, 19, 22, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 43,
                                  45, 47, 48, 49, 51, 52, 56, 57, 58, 59, 60, 61, 63};

TEST_F(DispatcherConformance, UnknownOpcodesDoNothing) {
    // Resuming and selecting program 4 puts the plug-in in a state other than its defaults, so a
    // stray reset would be visible in the snapshot.
    resume();
    setProgram(4);
    const Snapshot before = snapshot();
    // The extremes of the 32-bit range plus every opcode from -64 to 511 that is not in kHandled.
    std::vector<Int32> opcodes = {INT_MIN, INT_MIN + 1, -100000, INT_MAX - 1, INT_MAX};
    for (Int32 op = -64; op < 512; ++op)
        if (!kHandled.count(op)) opcodes.push_back(op);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Arguments {
        Int32 index;
        IntPtr value;
        float opt;
    };
    // Zero, minus one, an ordinary index and value, and the two extremes with NaN and a huge opt,
    // so range checks on any argument are exercised.
    const Arguments arguments[] = {
        {0, 0, 0.0f}, {-1, -1, -1.0f}, {17, 1, 1.0f}, {INT_MAX, INTPTR_MAX, nan}, {INT_MIN, INTPTR_MIN, 1e30f}};
    for (Int32 opcode : opcodes) {
        for (const Arguments& a : arguments) {
            // A fresh zeroed buffer for each call, so any byte written by the opcode shows up in
            // the comparison below.
            std::vector<char> buffer(4096, 0);
            EXPECT_EQ(host_.dispatch(opcode, a.index, a.value, buffer.data(), a.opt), 0) << "opcode " << opcode;
            EXPECT_EQ(buffer, std::vector<char>(4096, 0)) << "opcode " << opcode << " wrote to its buffer";
            // The same opcode with a null pointer must also answer 0 without dereferencing
            // anything.
            EXPECT_EQ(host_.dispatch(opcode, a.index, a.value, nullptr, a.opt), 0) << "opcode " << opcode;
        }
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DispatcherConformance, CanDoClaimsNothingWhateverTheText) {
    // Known capability names, invalid UTF-8 and a 3000-character string must all answer 0.
    std::vector<std::string> texts = {"sendVstEvents",
                                      "sendVstMidiEvent",
                                      "receiveVstEvents",
                                      "receiveVstMidiEvent",
                                      "receiveVstTimeInfo",
                                      "offline",
                                      "midiProgramNames",
                                      "bypass",
                                      "1in1out",
                                      "2in2out",
                                      "1in2out",
                                      "2in1out",
                                      "mixDryWet",
                                      "noRealTime",
                                      "hasCockosExtensions",
                                      "\xff\xfe",
                                      std::string(3000, 'x')};
    for (const std::string& text : texts)
        EXPECT_EQ(host_.dispatch(effCanDo, 0, 0, const_cast<char*>(text.c_str())), 0) << text.substr(0, 40);
}

TEST_F(DispatcherConformance, IndicesOutOfRangeForEveryIndexedOpcode) {
    const Snapshot before = snapshot();
    // Index 18 is the first past the 18 parameters; 19 to 22 are included here even though get and
    // set accept them, as the condition below shows.
    const Int32 badParameters[] = {-1, 18, 19, 22, 23, 1000, INT_MIN, INT_MAX};
    for (Int32 index : badParameters) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        // Texts are left as the host passed them.
        for (Int32 opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName}) {
            char text[64] = "as passed";
            EXPECT_EQ(host_.dispatch(opcode, index, 0, text), 0);
            EXPECT_STREQ(text, "as passed") << "opcode " << opcode;
        }
        VstParameterProperties properties;
        // Filling the structure with 0x33 makes any field the call writes differ from the
        // untouched copy.
        std::memset(&properties, 0x33, sizeof properties);
        const VstParameterProperties untouched = properties;
        EXPECT_EQ(host_.dispatch(effGetParameterProperties, index, 0, &properties), 0);
        EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof properties), 0);
        // Automation is reported as allowed for every index, even one outside the range.
        EXPECT_EQ(host_.dispatch(effCanBeAutomated, index), 1);
        host_.setParameter(index, 0.5f);
        // Indices 19 to 22 are the editor's extra ones, which hold the value just set, so only the
        // others must read back 0.
        if (index < 19 || index > 22) {
            EXPECT_EQ(host_.getParameter(index), 0.0f);
        }
    }
    const Int32 badPrograms[] = {-1, 16, 17, 1000, INT_MIN, INT_MAX};
    for (Int32 index : badPrograms) {
        char text[64] = "as passed";
        EXPECT_EQ(host_.dispatch(effGetProgramNameIndexed, index, 0, text), 0) << index;
        EXPECT_STREQ(text, "as passed");
        // Copying to an invalid program must answer 0 and, as the final snapshot shows, change
        // nothing.
        EXPECT_EQ(host_.dispatch(effCopyProgram, index), 0) << index;
    }
    // The 64-bit value is 4294967299; if it were cut to 32 bits it would become 3, a valid
    // program, and the program would change.
    std::vector<IntPtr> badProgramValues = {-1, 16, 1000, INT_MIN, INT_MAX};
    // A program number whose low 32 bits are valid, where the value is 64 bits wide.
    if constexpr (sizeof(IntPtr) == 8)
        badProgramValues.push_back(static_cast<IntPtr>(static_cast<std::int64_t>(1) << 32 | 3));
    for (IntPtr value : badProgramValues) EXPECT_EQ(host_.dispatch(effSetProgram, 0, value), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DispatcherConformance, HostileArgumentsToValueOpcodes) {
    // Keys, knob modes, rates and block sizes a broken host might send.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             -1.0f,
                             0.0f,
                             1e30f,
                             255.0f,
                             256.0f};
    // Each hostile value goes to the key, knob-mode, rate and block-size opcodes. The value 1 to
    // effMainsChanged then resumes processing, and the next block must still pass checkOutput.
    for (float opt : hostile) {
        for (IntPtr value : {IntPtr{-1}, IntPtr{0}, IntPtr{300}, IntPtr{INT_MAX}}) {
            host_.dispatch(effEditKeyDown, INT_MIN, value, nullptr, opt);
            host_.dispatch(effEditKeyUp, INT_MAX, value, nullptr, opt);
            host_.dispatch(effSetEditKnobMode, 0, value, nullptr, opt);
            host_.dispatch(effSetBlockSizeAndSampleRate, 0, value, nullptr, opt);
            host_.dispatch(effSetBlockSize, 0, value, nullptr, opt);
            host_.dispatch(effSetSampleRate, 0, value, nullptr, opt);
            host_.dispatch(effMainsChanged, 0, 1);
            StereoBuffer buffer(64, 0.25f);
            host_.processReplacing(buffer.data(), buffer.data(), 64);
            ASSERT_EQ(conformance::checkOutput(buffer), "") << "rate " << opt;
        }
    }
}

// An event list of four: a null entry, a sysex with byteSize -1, another null entry and a control
// change. Mix is reached only if the dispatcher skips the bad entries and still reads the last
// one.
TEST_F(DispatcherConformance, EventListsWithHolesAndForeignEvents) {
    VstMidiEvent control{};
    control.type = kVstMidiType;
    control.byteSize = sizeof control;
    control.midiData[0] = static_cast<char>(0xB0);
    control.midiData[1] = 104;  // Mix
    control.midiData[2] = 127;
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = -1;
    struct {
        VstEvents header;
        VstEvent* more[2];
    } list{};
    // The two entries of more directly follow the header's events array, so indices 2 and 3 land
    // in them.
    list.header.numEvents = 4;
    list.header.events[0] = nullptr;
    list.header.events[1] = &sysex;
    list.more[0] = nullptr;
    list.more[1] = reinterpret_cast<VstEvent*>(&control);
    EXPECT_EQ(host_.dispatch(effProcessEvents, 0, 0, &list.header), 1);
    // Controller 104 at value 127 sets Mix to its maximum, which shows that the event after the
    // holes was applied.
    EXPECT_EQ(host_.getParameter(corvane::param::kMix), 1.0f);
    // A count of zero or a negative count still answers 1 and must not read any entry.
    for (Int32 count : {0, -1, INT_MIN}) {
        list.header.numEvents = count;
        EXPECT_EQ(host_.dispatch(effProcessEvents, 0, 0, &list.header), 1);
    }
}

}  // namespace
