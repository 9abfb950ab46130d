// The effect record, the dispatcher's answers and the host calls Corvane
// makes, seen through the VST 2 boundary only.
#include <cstring>
#include <utility>

#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

using namespace vst2;

namespace {

using BoundaryTest = CorvaneFixture;

// The record is read straight after loading and compared with fixed constants: reserved and future
// bytes must be zero, and the object pointer and four callbacks must be set.
TEST_F(BoundaryTest, RecordHoldsTheFixedValues) {
    const AEffect* e = host_.effect();
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(e->numPrograms, 16);
    EXPECT_EQ(e->numParams, 18);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->flags, 0x19);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->realQualities, 0);
    EXPECT_EQ(e->offQualities, 0);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_NE(e->object, nullptr);
    EXPECT_EQ(e->uniqueID, 0x52583538);
    EXPECT_EQ(e->version, 1);
    EXPECT_NE(e->process, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->setParameter, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    for (char byte : e->future) EXPECT_EQ(byte, 0);
}

// One dispatcher call, given only opcode, index and value, with the answer it must give.
struct DispatchCase {
    Int32 opcode;
    Int32 index;
    IntPtr value;
    IntPtr expected;
};

// Opcodes whose answer does not depend on a buffer.
const DispatchCase kDispatchCases[] = {
    {effOpen, 0, 0, 0},
    {effGetProgram, 0, 0, 0},
    {effGetVu, 0, 0, 0},
    {effIdentify, 0, 0, 0x4E764566},
    {effGetChunk, 0, 0, 0},
    {effSetChunk, 0, 0, 0},
    {effCanBeAutomated, 0, 0, 1},
    {effCanBeAutomated, 17, 0, 1},
    {effString2Parameter, 0, 0, 0},
    {effGetNumProgramCategories, 0, 0, 1},
    {effCopyProgram, 16, 0, 0},
    {effCopyProgram, -1, 0, 0},
    {effConnectInput, 0, 1, 1},
    {effConnectOutput, 0, 1, 1},
    {effGetInputProperties, 0, 0, 0},
    {effGetOutputProperties, 0, 0, 0},
    {effGetPlugCategory, 0, 0, 0},
    {effSetBlockSizeAndSampleRate, 0, 512, 1},
    {effGetVendorVersion, 0, 0, 0},
    {effGetTailSize, 0, 0, 0},
    {effKeysRequired, 0, 0, 1},
    {effGetVstVersion, 0, 0, 2200},
    {effGetCurrentMidiProgram, 0, 0, -1},
    {effSetBypass, 0, 1, 0},
    {effBeginSetProgram, 0, 0, 0},
    {effEndSetProgram, 0, 0, 0},
    {effGetMidiProgramName, 0, 0, 0},
    {effOfflineNotify, 0, 0, 0},
    {effSetSpeakerArrangement, 0, 0, 0},
    {effEditDraw, 0, 0, 0},
    {effGetIcon, 0, 0, 0},
    {69, 0, 0, 0},
    {77, 0, 0, 0},
    {1000, 0, 0, 0},
    {-5, 0, 0, 0},
};

// The bare numbers at the end of the table and the out-of-range 1000 and -5 must answer 0, like
// the refusals above them.
TEST_F(BoundaryTest, DispatcherAnswersByOpcode) {
    for (const DispatchCase& c : kDispatchCases)
        EXPECT_EQ(host_.dispatch(c.opcode, c.index, c.value), c.expected) << "opcode " << c.opcode;
}

// The name and product are compared whole; the vendor text need only be non-empty and shorter than
// 64 bytes, so one 64-byte buffer serves all three calls, each answering 1.
TEST_F(BoundaryTest, FixedStrings) {
    EXPECT_EQ(host_.text(effGetEffectName), "Corvane");
    EXPECT_EQ(host_.text(effGetProductString), "Corvane - leading delay plug-in");
    const std::string vendor = host_.text(effGetVendorString);
    EXPECT_FALSE(vendor.empty());
    EXPECT_LT(vendor.size(), 64u);
    char buffer[64];
    EXPECT_EQ(host_.dispatch(effGetEffectName, 0, 0, buffer), 1);
    EXPECT_EQ(host_.dispatch(effGetVendorString, 0, 0, buffer), 1);
    EXPECT_EQ(host_.dispatch(effGetProductString, 0, 0, buffer), 1);
}

// Every text tried answers 0, the empty one too, and "receiveVstMidiEvent" even though
// effProcessEvents is handled.
TEST_F(BoundaryTest, CanDoClaimsNothing) {
    for (const char* text : {"receiveVstMidiEvent", "sendVstEvents", "bypass", "", "plugAsChannelInsert"})
        EXPECT_EQ(host_.dispatch(effCanDo, 0, 0, const_cast<char*>(text)), 0) << text;
}

// Program 3 is chosen first so that a bad index falling back to 0 would show; 16 is one past the
// last of the 16 programs.
TEST_F(BoundaryTest, ProgramIndicesOutOfRangeAreIgnored) {
    host_.dispatch(effSetProgram, 0, 3);
    for (IntPtr bad : {16, 17, -1, 1000}) {
        host_.dispatch(effSetProgram, 0, bad);
        EXPECT_EQ(host_.dispatch(effGetProgram), 3) << bad;
    }
    // Prefilled so that a refused request can be seen to leave the buffer unwritten.
    char text[32] = "untouched";
    EXPECT_EQ(host_.dispatch(effGetProgramNameIndexed, 16, 0, text), 0);
    EXPECT_EQ(host_.dispatch(effGetProgramNameIndexed, -1, 0, text), 0);
    EXPECT_STREQ(text, "untouched");
    // Index 15, the last program, is in range; the value 7 beside it does not change the answer.
    EXPECT_EQ(host_.dispatch(effGetProgramNameIndexed, 15, 7, text), 1);
    EXPECT_STREQ(text, "16th slapback");
}

// The dispatcher writes a pointer to its rectangle into the ERect* passed by address; only width
// and height are checked, so the origin may be anything.
TEST_F(BoundaryTest, EditorAnswersItsRectangle) {
    ERect* rect = nullptr;
    ASSERT_EQ(host_.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 870);
    EXPECT_EQ(rect->bottom - rect->top, 85);
}

// A call whose buffer is null does nothing and answers as a refusal, except
// effProcessEvents, which answers 1 whatever it is given.
TEST_F(BoundaryTest, NullPointersAreSafe) {
    // Each opcode paired with its answer when the pointer is null.
    const std::pair<Int32, IntPtr> kAnswers[] = {
        {effSetProgramName, 0},   {effGetProgramName, 0},         {effGetParamLabel, 0}, {effGetParamDisplay, 0},
        {effGetParamName, 0},     {effGetProgramNameIndexed, 0},  {effGetEffectName, 0}, {effGetVendorString, 0},
        {effGetProductString, 0}, {effGetParameterProperties, 0}, {effProcessEvents, 1}, {effCanDo, 0},
        {effEditGetRect, 0},
    };
    // Read before and after, to show a null effSetProgramName leaves the current name as it was.
    const std::string name = programName();
    for (const auto& [opcode, answer] : kAnswers)
        EXPECT_EQ(host_.dispatch(opcode, 0, 0, nullptr), answer) << "opcode " << opcode;
    EXPECT_EQ(programName(), name);
}

// Calls are cleared first so that only resume's own calls are seen: exactly two, the MIDI request
// and then the latency question, the first carrying value 1.
TEST_F(BoundaryTest, ResumeAsksForMidiAndOutputLatency) {
    host_.clearCalls();
    host_.start(44100.0f, 512);
    ASSERT_EQ(host_.countCalls(audioMasterWantMidi), 1u);
    ASSERT_EQ(host_.countCalls(audioMasterGetOutputLatency), 1u);
    std::vector<Int32> order;
    for (const hostkit::HostCall& c : host_.calls) order.push_back(c.opcode);
    EXPECT_EQ(order, (std::vector<Int32>{audioMasterWantMidi, audioMasterGetOutputLatency}));
    EXPECT_EQ(host_.calls[0].value, 1);
}

// Clearing after start keeps resume's calls out, so the four calls are two per block:
// audioMasterGetTime asking for tempo, then one asking for the position in quarter notes.
TEST_F(BoundaryTest, EveryBlockAsksForTempoThenSongPosition) {
    host_.start(44100.0f, 64);
    host_.clearCalls();
    StereoBuffer buffer(64);
    host_.processReplacing(buffer.data(), buffer.data(), 64);
    host_.processReplacing(buffer.data(), buffer.data(), 64);
    ASSERT_EQ(host_.calls.size(), 4u);
    for (int block = 0; block < 2; ++block) {
        EXPECT_EQ(host_.calls[2 * block].opcode, audioMasterGetTime);
        EXPECT_EQ(host_.calls[2 * block].value, kVstTempoValid);
        EXPECT_EQ(host_.calls[2 * block + 1].value, kVstPpqPosValid);
    }
}

// Closing answers 1, and the host then holds no effect pointer.
TEST_F(BoundaryTest, CloseAnswersOne) {
    EXPECT_EQ(host_.closeEffect(), 1);
    EXPECT_EQ(host_.effect(), nullptr);
}

}  // namespace

namespace entry {
namespace {

// A host that answers 1 to everything but reports version 0, so the version alone can make the
// entry point refuse.
IntPtr VST2_CALL versionZero(AEffect*, Int32 opcode, Int32, IntPtr, void*, float) {
    return opcode == audioMasterVersion ? 0 : 1;
}

// Each exported entry name must return null both for a version-0 host and for a null callback.
TEST(EntryPointTest, RefusesHostsWithoutVersionOrCallback) {
    hostkit::PluginLibrary library(corvaneModulePath());
    ASSERT_TRUE(library.loaded()) << library.error();
    for (const char* name : {"main", "VSTPluginMain"}) {
        PluginEntryProc entry = library.entryPoint({name});
#ifdef _WIN32
        if (std::strcmp(name, "VSTPluginMain") == 0) {
            EXPECT_EQ(entry, nullptr);  // Windows exports "main" only
            continue;
        }
#endif
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry(&versionZero), nullptr);
        EXPECT_EQ(entry(nullptr), nullptr);
    }
}

// Loading alone must lead the module to ask audioMasterVersion before any other call, with index,
// value and opt all zero.
TEST(EntryPointTest, AsksTheVersionFirst) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath()));
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().opcode, audioMasterVersion);
    EXPECT_EQ(host.calls.front().index, 0);
    EXPECT_EQ(host.calls.front().value, 0);
    EXPECT_EQ(host.calls.front().opt, 0.0f);
}

}  // namespace
}  // namespace entry

}  // namespace corvane
