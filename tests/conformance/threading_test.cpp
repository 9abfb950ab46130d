// An audio thread processing (with MIDI controllers and a host tempo that
// moves) while the user-interface thread changes parameters and programs,
// reads texts and idles the open editor. Built with ThreadSanitizer (preset
// tsan) this shows that the values crossing between the threads are safe.
#include <cstring>
#include <vector>

#include "tests/conformance/conformance_support.h"

using namespace vst2;
using conformance::LoopThread;
using conformance::ParentWindow;

namespace {

// One control change as a one-event list.
struct ControlChange {
    ControlChange(int controller, int value) {
        event.type = kVstMidiType;
        event.byteSize = sizeof event;
        event.midiData[0] = static_cast<char>(0xB0);
        event.midiData[1] = static_cast<char>(controller);
        event.midiData[2] = static_cast<char>(value);
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<VstEvent*>(&event);
    }
    VstMidiEvent event{};
    VstEvents list{};
};

TEST(ThreadingTest, AudioThreadRunsWhileTheUserInterfaceChangesEverything) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath())) << host.error();
    host.recordCalls = false;
    host.tempo = 120.0;
    host.start(44100.0f, 64);
    ParentWindow window;
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);

    // The audio thread owns the host's time answers and its buffers.
    std::mt19937 audioRandom(1);
    StereoBuffer buffer(64);
    std::atomic<bool> badOutput{false};
    long block = 0;
    LoopThread audio([&] {
        ++block;
        if (block % 200 == 0) host.tempo = 90.0 + static_cast<double>(block / 200 % 7) * 15.0;
        if (block % 8 == 0) {
            ControlChange cc(block % 16 == 0 ? 104 : 106, static_cast<int>(block % 128));
            host.dispatch(effProcessEvents, 0, 0, &cc.list);
        }
        conformance::fillNoise(buffer, audioRandom);
        host.processReplacing(buffer.data(), buffer.data(), 64);
        if (!conformance::checkOutput(buffer).empty()) badOutput.store(true);
    });
    audio.waitForPasses(10);

    std::mt19937 random(2);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    char text[64];
    // Long enough for both sides to overlap many times, however they are scheduled.
    for (int step = 0; step < 4000 || audio.passes() < 4000; ++step) {
        const int index = static_cast<int>(random() % 18);
        const bool onOff = index == 4 || index == 5 || index == 7 || index == 8 || index == 13 || index == 14 ||
                           index == 15;
        host.setParameter(index, onOff ? static_cast<float>(random() % 2) : unit(random));
        host.dispatch(effGetParamDisplay, index, 0, text);
        for (int extra = 19; extra <= 22; ++extra) host.getParameter(extra);
        if (step % 100 == 0) host.dispatch(effSetProgram, 0, static_cast<IntPtr>(random() % 16));
        if (step % 10 == 0) {
            host.dispatch(effEditIdle);
            ParentWindow::pumpMessages();
        }
        if (step % 1000 == 999) {
            host.dispatch(effEditClose);
            ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, window.handle()), 1);
        }
    }
    audio.stop();
    host.dispatch(effEditClose);
    EXPECT_FALSE(badOutput.load());
}

}  // namespace
