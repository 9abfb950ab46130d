// The processor's two threads: an audio thread processing (with parameter
// changes, program switches, mapped controllers and a moving tempo) while the
// user-interface thread sets states (records and VST 2 banks, handed over to
// the audio thread), reads the state and the values and sends the editor's
// tempo. Built with ThreadSanitizer (preset tsan) this shows that what
// crosses between the threads is safe; everywhere it shows that every state
// read is whole.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/engine/parameters.h"
#include "plugin/state/state_record.h"
#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/linked_processor.h"
#include "tests/support/vst3/host_objects.h"

namespace corvane::vst3 {

namespace {

TEST(Vst3Threading, StatesAreSetAndReadWhileTheAudioThreadProcesses) {
    LinkedProcessor linked;
    ASSERT_TRUE(linked.processor);
    IComponent* component = linked.component;
    IAudioProcessor* processor = linked.processor;
    ProcessSetup setup{kRealtime, kSample32, 64, 44100.0};
    ASSERT_EQ(processor->setupProcessing(&setup), kResultOk);

    // States of two programs to set in turn.
    std::vector<unsigned char> states[2];
    for (int i = 0; i < 2; ++i) {
        vst3host::MemoryStream stream;
        ASSERT_EQ(component->getState(&stream), kResultOk);
        states[i] = stream.bytes();
        states[i][12] = static_cast<unsigned char>(3 + 8 * i);
    }
    void* obj = nullptr;
    ASSERT_EQ(component->queryInterface(IConnectionPoint::kIid.bytes, &obj), kResultOk);
    auto* connection = static_cast<IConnectionPoint*>(obj);
    ASSERT_EQ(component->setActive(true), kResultOk);

    // Both threads run free, neither waits for the other: on a busy machine
    // a thread that sleeps until the other's next step waits for the
    // scheduler, not for the code under test.
    constexpr long kBlocks = 10000;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> left(64, 0.2f), right(64, -0.1f);
        float* io[2] = {left.data(), right.data()};
        AudioBusBuffers buses{2, 0, {io}};
        vst3host::ParameterChanges in, out;
        ProcessContext time{};
        time.state = ProcessContext::kTempoValid;
        ProcessData data = blockData(buses, 64, in, out, time);
        for (long b = 0; b < kBlocks; ++b) {
            // A fresh input every block: processed in place, the output would
            // be the next block's input and, with the gains the programs
            // set, grow without bound.
            std::fill(left.begin(), left.end(), 0.2f);
            std::fill(right.begin(), right.end(), -0.1f);
            in.clear();
            out.clear();
            // Parameters that leave the tape running at its speed (the
            // modulation's extremes stop it and cost the engine long blocks).
            constexpr ParamID kMoved[] = {param::kMix,    param::kFbck, param::kOutput, param::kDlyTime,
                                          param::kDlyClk, param::kNum,  param::kDen,    param::kFbInv};
            in.add(kMoved[b % 8], 0, static_cast<double>(b % 5) / 4.0);
            if (b % 50 == 0) in.add(kProgramId, 0, programValue(static_cast<int>(b / 50 % 16)));
            if (b % 7 == 0) in.add(controllerId(106), 0, static_cast<double>(b % 128) / 127.0);
            time.tempo = 80.0 + static_cast<double>(b % 9) * 10.0;
            if (processor->process(&data) != kResultOk || !std::isfinite(left[0]) || !std::isfinite(right[63])) {
                ADD_FAILURE() << "block " << b;
                break;
            }
        }
        done.store(true, std::memory_order_release);
    });
    for (int step = 0; step < 200 || !done.load(std::memory_order_acquire); ++step) {
        vst3host::MemoryStream in(states[step % 2]);
        EXPECT_EQ(component->setState(&in), kResultOk);
        vst3host::MemoryStream out;
        EXPECT_EQ(component->getState(&out), kResultOk);
        EXPECT_TRUE(state::decode(out.bytes())) << "step " << step;
        vst3host::Message tempo;
        tempo.setMessageID("EditorTempo");
        tempo.getAttributes()->setFloat("value", static_cast<double>(step % 10) / 10.0);
        EXPECT_EQ(connection->notify(&tempo), kResultOk);
    }
    audio.join();
    connection->release();

    EXPECT_EQ(component->setActive(false), kResultOk);
}

}  // namespace

}  // namespace corvane::vst3
