// Programs under a host's random use: switches, edits, names and copies,
// checked against a model of what each stored record holds.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "plugin/engine/parameters.h"
#include "tests/conformance/conformance_support.h"

using namespace corvane;
using namespace vst2;

namespace {

using Values = std::array<float, param::kNumParams>;

// getParameter(kDlyTime) in clock mode at 120 BPM: Num/Den of a whole note
// in whole milliseconds (at most 3200), read back as the centre of its step.
float clockDelayTime(float num, float den) {
    const int i = std::clamp(static_cast<int>(num * 4.0f + 0.5f), 0, kNumeratorCount - 1);
    const int j = std::clamp(static_cast<int>(den * 12.0f + 0.5f), 0, kDenominatorCount - 1);
    const float ms = kNumerators[i] * 240000.0f / (kDenominators[j] * 120.0f);
    const float v = std::clamp(delayTimeValue(ms), kDlyTimeMin, kDlyTimeMax);
    return delayTimeValue(delayTimeMs(v));
}

// A stored record as the model knows it: a factory record not yet current,
// or the values a switch stored (the answers of getParameter, RptInf off).
struct Record {
    int factory = -1;
    Values values{};
    std::string name;
};

class ProgramConformance : public ::testing::Test {
protected:
    void SetUp() override {
        // What switching into each untouched factory program gives, from a
        // reference instance (the result does not depend on the state left).
        hostkit::Host reference;
        ASSERT_TRUE(reference.load(corvaneModulePath()));
        for (int p = 0; p < kNumPrograms; ++p) {
            reference.dispatch(effSetProgram, 0, (p + 1) % kNumPrograms);
            reference.dispatch(effSetProgram, 0, p);
            factoryLive_[p] = live(reference);
        }
        ASSERT_TRUE(host_.load(corvaneModulePath()));
        for (int p = 0; p < kNumPrograms; ++p) {
            records_[p].factory = p;
            records_[p].name = host_.text(effGetProgramNameIndexed, p);
        }
    }

    static Values live(hostkit::Host& h) {
        Values v;
        for (int i = 0; i < param::kNumParams; ++i) v[i] = h.getParameter(i);
        return v;
    }

    Values expectedAfterSwitch(const Record& r) const { return r.factory >= 0 ? factoryLive_[r.factory] : r.values; }

    void switchTo(int p) {
        const Values before = live(host_);
        host_.dispatch(effSetProgram, 0, p);
        if (p < 0 || p >= kNumPrograms) {
            ASSERT_EQ(live(host_), before) << "after refusing program " << p;
            return;
        }
        Record& outgoing = records_[current_];
        outgoing.factory = -1;
        outgoing.values = before;
        outgoing.values[param::kRptInf] = 0.0f;
        current_ = p;
        Values expected = expectedAfterSwitch(records_[p]);
        // With the loop frozen, the incoming delay time is refused until
        // the record switches the loop off, unless its clock sets it later.
        if (loopArmed_ && expected[param::kDlyClk] == 0.0f) expected[param::kDlyTime] = before[param::kDlyTime];
        // In clock mode the record's ratio sets the delay, whatever it held.
        if (expected[param::kDlyClk] == 1.0f)
            expected[param::kDlyTime] = clockDelayTime(expected[param::kNum], expected[param::kDen]);
        loopArmed_ = false;
        ASSERT_EQ(live(host_), expected) << "after switching to " << p;
    }

    void setParameter(int index, float value) {
        if (index == param::kRptInf && value == 1.0f) loopArmed_ = host_.getParameter(param::kDlyClk) == 0.0f;
        if (index == param::kRptInf && value == 0.0f) loopArmed_ = false;
        host_.setParameter(index, value);
    }

    void setName(const std::string& name) {
        host_.dispatch(effSetProgramName, 0, 0, const_cast<char*>(name.c_str()));
        records_[current_].name = name.substr(0, 23);
    }

    void copyTo(int destination) {
        const IntPtr answer = host_.dispatch(effCopyProgram, destination);
        const bool valid = destination >= 0 && destination < kNumPrograms;
        ASSERT_EQ(answer, valid ? 1 : 0) << destination;
        if (valid) records_[destination] = records_[current_];
    }

    void checkNames() {
        ASSERT_EQ(host_.dispatch(effGetProgram), current_);
        for (int p = 0; p < kNumPrograms; ++p) ASSERT_EQ(host_.text(effGetProgramNameIndexed, p), records_[p].name);
        const std::string& name = records_[current_].name;
        ASSERT_EQ(host_.text(effGetProgramName), name == "Init" ? "Init " + std::to_string(current_ + 1) : name);
    }

    hostkit::Host host_;
    std::array<Values, kNumPrograms> factoryLive_{};
    std::array<Record, kNumPrograms> records_{};
    int current_ = 0;
    bool loopArmed_ = false;
};

std::string randomName(std::mt19937& random) {
    if (random() % 8 == 0) return "Init";
    const int length = static_cast<int>(random() % 41);
    std::string name;
    for (int i = 0; i < length; ++i) name += static_cast<char>(' ' + random() % 95);
    return name;
}

float randomValue(std::mt19937& random) {
    switch (random() % 10) {
    case 0:
        return 0.0f;
    case 1:
        return 1.0f;
    case 2:
        return std::numeric_limits<float>::quiet_NaN();
    case 3:
        return (random() % 2) ? 2.0f : -1.0f;
    default:
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
}

TEST_F(ProgramConformance, ThousandRandomOperationsReadBackAsStored) {
    std::mt19937 random(1000);
    for (int op = 0; op < 1000; ++op) {
        SCOPED_TRACE(testing::Message() << "operation " << op);
        switch (random() % 5) {
        case 0:
            switchTo(static_cast<int>(random() % 20) - 2);
            break;
        case 1:
        case 2:
            setParameter(static_cast<int>(random() % param::kNumParams), randomValue(random));
            break;
        case 3:
            setName(randomName(random));
            break;
        default:
            copyTo(static_cast<int>(random() % 20) - 2);
            break;
        }
        if (HasFatalFailure()) return;
        checkNames();
        if (HasFatalFailure()) return;
    }
}

TEST_F(ProgramConformance, EditedProgramsReadBackAfterSwitches) {
    // Leave every program with edits of its own, then visit them again.
    for (int p = 0; p < kNumPrograms; ++p) {
        switchTo(p);
        setParameter(param::kMix, static_cast<float>(p) / 16.0f);
        setParameter(param::kFbck, 1.0f - static_cast<float>(p) / 16.0f);
        setParameter(param::kDlyTime, delayTimeValue(p * 100));
        setParameter(param::kHiCut, static_cast<float>(p % 2));
    }
    for (int round = 0; round < 2; ++round)
        for (int p : {3, 15, 0, 7, 8, 1, 14, 2, 9, 4, 13, 5, 12, 6, 11, 10}) {
            switchTo(p);
            if (HasFatalFailure()) return;
            EXPECT_EQ(host_.getParameter(param::kMix), static_cast<float>(p) / 16.0f);
            EXPECT_EQ(host_.getParameter(param::kFbck), 1.0f - static_cast<float>(p) / 16.0f);
        }
}

}  // namespace
