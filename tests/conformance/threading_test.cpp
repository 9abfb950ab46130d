// An audio thread processing (with MIDI controllers and a host tempo that
// moves) while the user-interface thread changes parameters and programs,
// reads texts, values and properties and idles the open editor. Built with
// ThreadSanitizer (preset tsan) this shows that the values crossing between
// the threads are safe.
#include <cstring>
#include <vector>

#include "tests/conformance/conformance_support.h"
#include "tests/support/corvane/control_change.h"

using namespace vst2;
using conformance::LoopThread;
using conformance::ParentWindow;

namespace {

// Corvane running with its editor open. The audio thread owns the host's
// time answers and the buffers.
class ThreadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.load(corvaneModulePath())) << host_.error();
        host_.recordCalls = false;
        host_.tempo = 120.0;
        host_.start(44100.0f, 64);
        ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
    }
    void TearDown() override {
        if (host_.effect()) host_.dispatch(effEditClose);
    }

    // One block of noise through the effect in place, its output checked.
    void processNoise() {
        conformance::fillNoise(buffer_, audioRandom_);
        host_.processReplacing(buffer_.data(), buffer_.data(), 64);
        if (!conformance::checkOutput(buffer_).empty()) badOutput_.store(true);
    }

    hostkit::Host host_;
    ParentWindow window_;
    std::mt19937 audioRandom_{1};
    StereoBuffer buffer_{64};
    std::atomic<bool> badOutput_{false};
};

TEST_F(ThreadingTest, AudioThreadRunsWhileTheUserInterfaceChangesEverything) {
    long block = 0;
    LoopThread audio([&] {
        ++block;
        if (block % 200 == 0) host_.tempo = 90.0 + static_cast<double>(block / 200 % 7) * 15.0;
        if (block % 8 == 0) {
            ControlChange cc(block % 16 == 0 ? 104 : 106, static_cast<int>(block % 128));
            host_.dispatch(effProcessEvents, 0, 0, &cc.list);
        }
        processNoise();
    });
    audio.waitForPasses(10);

    std::mt19937 random(2);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    char text[64];
    // Long enough for both sides to overlap many times, however they are scheduled.
    for (int step = 0; step < 4000 || audio.passes() < 4000; ++step) {
        const int index = static_cast<int>(random() % 18);
        const bool onOff =
            index == 4 || index == 5 || index == 7 || index == 8 || index == 13 || index == 14 || index == 15;
        host_.setParameter(index, onOff ? static_cast<float>(random() % 2) : unit(random));
        host_.dispatch(effGetParamDisplay, index, 0, text);
        for (int extra = 19; extra <= 22; ++extra) host_.getParameter(extra);
        if (step % 100 == 0) host_.dispatch(effSetProgram, 0, static_cast<IntPtr>(random() % 16));
        if (step % 10 == 0) {
            host_.dispatch(effEditIdle);
            ParentWindow::pumpMessages();
        }
        if (step % 1000 == 999) {
            host_.dispatch(effEditClose);
            ASSERT_EQ(host_.dispatch(effEditOpen, 0, 0, window_.handle()), 1);
        }
    }
    audio.stop();
    EXPECT_FALSE(badOutput_.load());
}

// Every parameter the audio thread can change by itself: all controllers
// 102 to 118 (switches at both ends) and, in clock mode, the host's tempo,
// which re-times the delay from inside the block start. The user-interface
// thread only reads, so whatever it sees was written on the audio thread.
TEST_F(ThreadingTest, ControllersAndHostTempoOnTheAudioThreadWhileTheInterfaceReads) {
    host_.dispatch(effSetProgram, 0, 1);  // a program in clock mode
    long block = 0;
    LoopThread audio([&] {
        ++block;
        const int controller = 102 + static_cast<int>(block % 17);
        int value = block / 17 % 2 == 0 ? static_cast<int>(block % 128) : (block / 34 % 2 == 0 ? 0 : 127);
        // Power and clock mode stay on, so that tempo changes re-time the
        // delay and the echoes keep moving.
        if (controller == 117 || controller == 118) value = 127;
        ControlChange cc(controller, value);
        host_.dispatch(effProcessEvents, 0, 0, &cc.list);
        if (block % 5 == 0) host_.tempo = 60.0 + static_cast<double>(block / 5 % 13) * 20.0;
        processNoise();
    });
    audio.waitForPasses(10);

    char text[256];
    VstParameterProperties properties{};
    for (int pass = 0; pass < 300 || audio.passes() < 3000; ++pass) {
        for (int index = 0; index < 23; ++index) {
            host_.getParameter(index);
            if (index >= 18) continue;
            host_.dispatch(effGetParamDisplay, index, 0, text);
            host_.dispatch(effGetParamName, index, 0, text);
            host_.dispatch(effGetParamLabel, index, 0, text);
            host_.dispatch(effGetParameterProperties, index, 0, &properties);
        }
        host_.dispatch(effEditIdle);
        ParentWindow::pumpMessages();
    }
    audio.stop();
    EXPECT_FALSE(badOutput_.load());
}

}  // namespace
