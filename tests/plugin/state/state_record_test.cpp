/*
 * Checks the saved-state record end to end: the byte layout that encode writes, a capture, encode,
 * decode and restore round trip into a second engine, and decode refusing any byte string that
 * differs from a good record in length, header or value range. Each test starts from the fixture's
 * engine, which the constructor initialises. Any further engine is built with its own host.
 */
#include "plugin/state/state_record.h"

#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace corvane::state {

namespace {

class StateRecordTest : public ::testing::Test {
protected:
    StateRecordTest() { engine_.initialise(); }

    // Declared before engine_, so it is constructed first and is still alive while engine_, which
    // is built from it, exists.
    EngineHost host_;
    CorvaneEngine engine_{host_};
};

TEST_F(StateRecordTest, LayoutIsLittleEndianAndVersioned) {
    Record record;
    record.program = 3;
    record.values.fill(0.0f);
    record.values[0] = 1.0f;            // 0x3F800000
    record.values[param::kDen] = 0.5f;  // 0x3F000000
    const auto bytes = encode(record);
    // The magic comes first, then three little-endian 32-bit words: format version 1, parameter
    // count 18 and program 3. The values follow from byte 16.
    const unsigned char head[16] = {'C', 'R', 'V', 'N', 1, 0, 0, 0, 18, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    const unsigned char one[4] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(std::memcmp(&bytes[16], one, 4), 0);
    const unsigned char half[4] = {0x00, 0x00, 0x00, 0x3F};
    // The last four bytes hold kDen's value, so a record whose values are reordered or padded
    // fails here.
    EXPECT_EQ(std::memcmp(&bytes[kRecordSize - 4], half, 4), 0);
}

TEST_F(StateRecordTest, RestoringGivesTheSavedStateInAFreshEngine) {
    engine_.setProgram(7);
    engine_.setParameter(param::kFbck, 0.3f);
    engine_.setParameter(param::kDlyClk, 1.0f);
    engine_.setParameter(param::kDen, choiceValue(param::kDen, 5));
    const Record saved = capture(engine_);
    const auto bytes = encode(saved);

    EngineHost otherHost;
    CorvaneEngine other(otherHost);
    other.initialise();
    const std::optional<Record> read = decode(bytes);
    ASSERT_TRUE(read);
    restore(other, *read);
    const Record restored = capture(other);
    EXPECT_EQ(restored.program, 7);
    // Floats are compared exactly, so the round trip must not change a single bit. The parameter's
    // name labels any failure.
    for (int i = 0; i < param::kNumParams; ++i) EXPECT_EQ(restored.values[i], saved.values[i]) << kParameters[i].name;
    // Encoding the restored state again must give the very bytes that were read.
    EXPECT_EQ(encode(restored), bytes);
}

TEST_F(StateRecordTest, RefusesAnyOtherRecord) {
    const auto good = encode(capture(engine_));
    // with changes one header byte and floatAt overwrites the value slot at index. Both always
    // start from a copy of the good record.
    const auto with = [&](std::size_t at, unsigned char byte) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        bytes[at] = byte;
        return bytes;
    };
    const auto floatAt = [&](int index, float v) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        std::memcpy(&bytes[16 + 4 * index], &v, 4);
        return bytes;
    };
    const std::vector<unsigned char> cases[] = {
        {},
        std::vector<unsigned char>(good.begin(), good.end() - 1),
        [&] {
            std::vector<unsigned char> longer(good.begin(), good.end());
            longer.push_back(0);
            return longer;
        }(),
        with(0, 'X'),
        with(4, 2),              // a later version
        with(8, 17),             // another parameter count
        with(12, kNumPrograms),  // no such program
        with(15, 0x80),          // a negative program
        floatAt(param::kMix, 1.5f),
        floatAt(param::kMix, -0.25f),
        floatAt(param::kRate, std::numeric_limits<float>::quiet_NaN()),
        floatAt(param::kRate, std::numeric_limits<float>::infinity()),
    };
    // Each case differs from a good record in one way only: empty, one byte short or long, a wrong
    // magic, version, count or program, or a value that is out of range or not finite. decode must
    // reject every one.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(decode(cases[i])) << "case " << i;
}

}  // namespace

}  // namespace corvane::state
