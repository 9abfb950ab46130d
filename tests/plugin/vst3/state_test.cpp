// The processor's state: one little-endian record, the same bytes on every
// platform; restored as the VST 2 build is restored (its program, then its
// values); bad data refused with nothing changed, on both halves; a state set
// while processing taken at the next block.
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "plugin/engine/parameters.h"
#include "plugin/state/state_record.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/vst3_twin.h"

namespace corvane::vst3 {

namespace {

using Bytes = std::vector<unsigned char>;
using vst3host::MemoryStream;

// Turns each byte into two uppercase hex digits so a mismatch in a saved state shows as readable
// text in the failure message; for example the bytes 0x43 and 0x0A become "430A".
std::string hex(const Bytes& bytes) {
    std::string text;
    // Two digits plus the terminating zero: snprintf with a size of 3 never writes more than two
    // characters.
    char digits[3];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

// Adds to the twin fixture a snapshot of what the controller shows and a way to give the VST 2
// reference the same state.
class ComponentStateTest : public Vst3Twin {
protected:
    // Only ids for which displayOf gives nothing are collected, so two snapshots taken around a
    // refused state compare equal exactly when the settable values held.
    std::vector<double> controllerValues() {
        std::vector<double> values;
        for (int i = 0; i < kParameterCount; ++i)
            if (!displayOf(idAt(i))) values.push_back(vst3->controller->getParamNormalized(idAt(i)));  // displays move
        return values;
    }

    // What a VST 2 host restores: the program, then the values in order.
    void restoreVst2(const state::Record& record) {
        // The program goes first because switching loads that program's values; the values set
        // after it are the ones that stay.
        vst2.dispatch(vst2::effSetProgram, 0, record.program);
        for (int i = 0; i < param::kNumParams; ++i) vst2.setParameter(i, record.values[static_cast<std::size_t>(i)]);
    }
};

TEST_F(ComponentStateTest, AFreshInstanceSavesTheSameBytesOnEveryPlatform) {
    // "CRVN", version 1, 18 values, program 0, then program 0's values as
    // the VST 2 build answers them (the delay time at 1.5/3201).
    EXPECT_EQ(hex(vst3->state()),
              "4352564E0100000012000000000000004C37493F79E9C63E0000003FE8AEF539000000000000803F295C7F3F0000803F"
              "000000000000003F39B4183F0000000000000000000000000000803F000000000000000000000000");
}

// The saved state comes from a second instance, so restoring it into the fixture's instance really
// changes program and values.
TEST_F(ComponentStateTest, RoundTripRestoresTheProgramAndValuesAsTheVst2BuildDoes) {
    vst3host::Vst3Plugin source(module);
    source.start();
    source.automate(kProgramId, programValue(11));
    source.automate(param::kFbck, 0.25);
    source.automate(param::kDlyClk, 1.0);
    source.automate(param::kDen, 0.62);
    // A zero-frame block lets the automated values reach the processor before its state is read.
    source.process(nullptr, nullptr, 0);
    const Bytes saved = source.state();
    const std::optional<state::Record> record = state::decode(saved);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->program, 11);

    ::vst3::tresult followed = ::vst3::kResultFalse;
    // Both results start at false, so the checks pass only if setState actually writes success
    // into each.
    EXPECT_EQ(vst3->setState(saved, &followed), ::vst3::kResultOk);
    EXPECT_EQ(followed, ::vst3::kResultOk);
    // Reading the state back gives exactly the bytes that were set, not a rewritten form.
    EXPECT_EQ(vst3->state(), saved);
    restoreVst2(*record);
    expectSameValues("restored");
    start();
    runAll(512);
    expectSameOutput("restored");
}

// Each case below is the good state with one thing broken; after every refusal the state, the
// reported changes and the controller must all be as they were.
TEST_F(ComponentStateTest, BadDataIsRefusedWithNothingChanged) {
    vst3->automate(kProgramId, programValue(4));
    vst3->automate(param::kMix, 0.3);
    start();
    block(512);
    const Bytes good = vst3->state();
    const std::vector<double> shown = controllerValues();

    const auto with = [&](std::size_t offset, unsigned char byte) {
        Bytes bytes = good;
        bytes[offset] = byte;
        return bytes;
    };
    const auto withValue = [&](int index, float value) {
        Bytes bytes = good;
        // Value i sits at 16 + 4 × i, after the four header words; for example index 2 is bytes 24
        // to 27.
        std::memcpy(&bytes[16 + 4 * static_cast<std::size_t>(index)], &value, 4);
        return bytes;
    };
    // The length must match exactly: one byte more or one byte less is refused.
    Bytes longer = good, shorter = good;
    longer.push_back(0);
    shorter.pop_back();
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short", shorter},
        {"long", longer},
        {"magic", with(0, 'X')},
        {"version", with(4, 2)},
        {"count", with(8, 17)},
        {"program", with(12, 16)},
        {"value not a number", withValue(param::kMix, std::numeric_limits<float>::quiet_NaN())},
        {"value above 1", withValue(param::kFbck, 1.5f)},
        {"garbage", Bytes(good.size(), 0xA5)},
        {"a bank's start", {'C', 'c', 'n', 'K', 0, 0, 8, 0x94, 'F', 'x', 'B', 'k'}},
    };
    // Each result starts at kResultOk, so each refusal has to be written out.
    for (const auto& c : cases) {
        ::vst3::tresult followed = ::vst3::kResultOk;
        EXPECT_EQ(vst3->setState(c.bytes, &followed), ::vst3::kResultFalse) << c.what;
        EXPECT_EQ(followed, ::vst3::kResultFalse) << c.what;
        // A block after each refusal shows that nothing was handed to the audio thread to be taken
        // later.
        block(64);
        EXPECT_TRUE(reportedParameters().empty()) << c.what;
        EXPECT_EQ(vst3->state(), good) << c.what;
        EXPECT_EQ(controllerValues(), shown) << c.what;
    }
}

// Here the automation comes before start, unlike the round trip, and the restored state is set
// while processing is on.
TEST_F(ComponentStateTest, AStateSetWhileProcessingIsTakenAtTheNextBlock) {
    vst3host::Vst3Plugin source(module);
    source.automate(kProgramId, programValue(13));
    source.automate(param::kOutput, 0.4);
    source.start();
    source.process(nullptr, nullptr, 0);
    const Bytes saved = source.state();

    start();
    block(512);
    EXPECT_EQ(vst3->setState(saved), ::vst3::kResultOk);
    EXPECT_EQ(vst3->state(), saved);  // the state as set, before any block
    // The decode cannot fail here because setState accepted the same bytes just above.
    restoreVst2(*state::decode(saved));
    runAll(512);
    expectSameOutput("set while processing");
    expectSameValues("set while processing");
}

TEST_F(ComponentStateTest, StreamsThatDeliverInPiecesAreReadWhole) {
    vst3->automate(kProgramId, programValue(2));
    const Bytes saved = vst3->state();
    vst3host::Vst3Plugin other(module);
    // The stream hands out the saved bytes in pieces of 5, so setState has to keep reading until
    // it has the whole record.
    MemoryStream pieces(saved, 5);
    EXPECT_EQ(other.component->setState(&pieces), ::vst3::kResultOk);
    EXPECT_EQ(other.state(), saved);
}

}  // namespace

}  // namespace corvane::vst3
