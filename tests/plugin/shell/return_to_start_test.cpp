// The effect fuzzers' one instance per run: after any sequence of host calls,
// an instance returned to its start answers and sounds as a new one does.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/fuzz_effect.h"
#include "plugin/editor/aeff_gui_editor.h"
#include "plugin/engine/parameters.h"
#include "plugin/shell/corvane_effect.h"

namespace fuzz {
namespace {

using namespace vst2;
using Start = FuzzEffect::Start;
namespace param = corvane::param;

// What a host and the editor can read back, and the first blocks of output.
struct Observed {
    std::vector<float> parameters;   // the read-only extra indices too, of the current and of every program
    std::vector<std::string> texts;  // program names, parameter displays
    std::vector<double> engine;      // tempo, delay, speed, readouts, loop, tape, display rings, knob mode
    std::vector<float> output;
};

std::string text(FuzzEffect& effect, Int32 opcode, Int32 index = 0) {
    std::array<char, 256> buffer{};
    effect.dispatch(opcode, index, 0, buffer.data(), 0.0f);
    return buffer.data();
}

void record(FuzzEffect& effect, std::vector<float>& output, int blocks, int frames) {
    for (int b = 0; b < blocks; ++b) {
        effect.process(frames, b % 3 != 2, b % 2 == 1);
        for (int c = 0; c < 2; ++c) output.insert(output.end(), effect.output(c), effect.output(c) + frames);
    }
}

std::vector<double> engineState(FuzzEffect& effect) {
    corvane::CorvaneEngine& engine = effect.effect().engine();
    return {engine.getTempo(),
            static_cast<double>(engine.delayMs()),
            engine.tapeSpeed(),
            static_cast<double>(engine.getDisplayDelay(true)),
            static_cast<double>(engine.getDisplayDelay(false)),
            static_cast<double>(engine.delayChangePending()),
            static_cast<double>(engine.loopArmed()),
            static_cast<double>(engine.loopPlaying()),
            static_cast<double>(engine.clockMode()),
            static_cast<double>(engine.delayClamped()),
            static_cast<double>(engine.tempoShown()),
            static_cast<double>(engine.sampleRate()),
            static_cast<double>(engine.tapeLength()),
            static_cast<double>(engine.levelWindow()),
            static_cast<double>(engine.displayLatency()),
            static_cast<double>(corvane::AEffGUIEditor::getKnobMode())};
}

void readParameters(FuzzEffect& effect, Observed& o) {
    for (int i = 0; i <= param::kLastDenStep; ++i) o.parameters.push_back(effect.getParameter(i));
    for (int i = 0; i < param::kNumParams; ++i) o.texts.push_back(text(effect, effGetParamDisplay, i));
    o.texts.push_back(text(effect, effGetProgramName));
}

// The state as the host reads it, then the output (before the first resume
// where asked), then every program as a switch to it shows it.
Observed observe(FuzzEffect& effect, bool processBeforeResume) {
    Observed o;
    readParameters(effect, o);
    o.parameters.push_back(static_cast<float>(effect.dispatch(effGetProgram, 0, 0, nullptr, 0.0f)));
    for (int p = 0; p < corvane::kNumPrograms; ++p) o.texts.push_back(text(effect, effGetProgramNameIndexed, p));
    if (processBeforeResume) {
        o.engine = engineState(effect);
        record(effect, o.output, 3, 300);
    }
    effect.dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
    const std::vector<double> resumed = engineState(effect);
    o.engine.insert(o.engine.end(), resumed.begin(), resumed.end());
    record(effect, o.output, 12, 512);
    // The envelope meter's peak is left out: the envelope follower keeps its
    // value across a suspend, and nothing a host does sets it back.
    o.output.push_back(effect.effect().engine().getLfoDisplayPhase());
    for (int p = corvane::kNumPrograms - 1; p >= 0; --p) {
        effect.dispatch(effSetProgram, 0, p, nullptr, 0.0f);
        readParameters(effect, o);
    }
    return o;
}

void sendControllers(FuzzEffect& effect, std::initializer_list<std::array<int, 3>> messages) {
    std::vector<VstMidiEvent> events;
    for (const auto& m : messages) {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof e;
        for (int b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(m[static_cast<std::size_t>(b)]);
        events.push_back(e);
    }
    const auto list = std::make_unique<char[]>(sizeof(VstEvents) + events.size() * sizeof(VstEvent*));
    auto* header = reinterpret_cast<VstEvents*>(list.get());
    header->numEvents = static_cast<Int32>(events.size());
    VstEvent** slots = header->events;
    for (std::size_t i = 0; i < events.size(); ++i) slots[i] = reinterpret_cast<VstEvent*>(&events[i]);
    effect.dispatch(effProcessEvents, 0, 0, header, 0.0f);
}

void renameProgram(FuzzEffect& effect, int program, std::string name) {
    effect.dispatch(effSetProgram, 0, program, nullptr, 0.0f);
    effect.dispatch(effSetProgramName, 0, 0, name.data(), 0.0f);
}

void resume(FuzzEffect& effect) { effect.dispatch(effMainsChanged, 0, 1, nullptr, 0.0f); }

// Every program renamed, changed and stored, some copied over others, a
// non-factory program left current; nothing processed.
void programsAndRenames(FuzzEffect& effect) {
    for (int p = 0; p < corvane::kNumPrograms; ++p) {
        std::string name = "scrambled ";
        name += std::to_string(p);  // (a literal + string&& trips a false -Wrestrict in g++ 12 at -O3)
        renameProgram(effect, (p * 7) % corvane::kNumPrograms, name);
        for (int i = 0; i < param::kNumParams; ++i)
            effect.setParameter(i, static_cast<float>((i * 37 + p * 11) % 100) / 99.0f);
    }
    effect.dispatch(effCopyProgram, 3, 0, nullptr, 0.0f);
    effect.dispatch(effSetProgram, 0, 9, nullptr, 0.0f);
    effect.setParameter(param::kDlyTime, 2.0f);  // clamped at the top
}

// MIDI controllers and host tempo changes in clock mode, with processing.
void midiAndTempo(FuzzEffect& effect) {
    resume(effect);
    effect.dispatch(effSetProgram, 0, 5, nullptr, 0.0f);
    sendControllers(effect, {{0xB0, 104, 100}, {0xB3, 109, 127}, {0xB0, 113, 90}, {0xB0, 118, 127}});
    effect.process(700, true, false);
    effect.setHostTempo(73.0);
    effect.process(512, true, true);
    effect.setParameter(param::kNum, 0.8f);
    effect.setParameter(param::kDen, 0.3f);
    effect.setHostTempo(251.0);
    effect.process(1024, false, false);
    sendControllers(effect, {{0xB0, 115, 64}, {0xB0, 112, 5}});
    effect.process(333, true, false);
}

// A frozen loop, a delay change while it is armed, and the editor's knob
// mode, block size and rate as a host sets them.
void loopFreeze(FuzzEffect& effect) {
    effect.dispatch(effSetBlockSize, 0, 64, nullptr, 0.0f);
    effect.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    resume(effect);
    effect.setParameter(param::kPower, 1.0f);
    effect.setParameter(param::kFbck, 0.9f);
    effect.process(2048, true, false);
    effect.setParameter(param::kRptInf, 1.0f);
    effect.process(1024, true, false);
    effect.setParameter(param::kDlyTime, 0.4f);
    effect.process(1024, false, true);
    effect.dispatch(effSetEditKnobMode, 0, corvane::kCircularMode, nullptr, 0.0f);
    effect.setParameter(param::kDlyInv, 1.0f);
    effect.setParameter(param::kFbInv, 1.0f);
}

struct Scramble {
    const char* name;
    std::function<void(FuzzEffect&)> run;
};

class ReturnToStart : public ::testing::TestWithParam<Start> {};

TEST_P(ReturnToStart, LeavesWhatANewInstanceHas) {
    const Scramble scrambles[] = {{"programs and renames", programsAndRenames},
                                  {"MIDI and tempo", midiAndTempo},
                                  {"loop freeze", loopFreeze},
                                  {"all of them", [](FuzzEffect& e) {
                                       loopFreeze(e);
                                       midiAndTempo(e);
                                       programsAndRenames(e);
                                   }}};
    for (const Scramble& scramble : scrambles) {
        SCOPED_TRACE(scramble.name);
        FuzzEffect used(GetParam());
        scramble.run(used);
        ASSERT_TRUE(used.returnToStart());
        const bool beforeResume = GetParam() == Start::opened;
        const Observed returned = observe(used, beforeResume);
        FuzzEffect fresh(GetParam());
        const Observed expected = observe(fresh, beforeResume);
        EXPECT_EQ(returned.parameters, expected.parameters);
        EXPECT_EQ(returned.texts, expected.texts);
        EXPECT_EQ(returned.engine, expected.engine);
        EXPECT_TRUE(returned.output == expected.output) << "the output differs";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStart, ReturnToStart, ::testing::Values(Start::opened, Start::resumed),
                         [](const auto& start) { return start.param == Start::opened ? "Opened" : "Resumed"; });

// What no host call undoes is reported, so that the fuzzer takes a new
// instance instead.
TEST(ReturnToStartLimits, FineControllerAndOtherRateNeedANewInstance) {
    const Scramble cases[] = {
        {"fine delay controller",
         [](FuzzEffect& e) {
             sendControllers(e, {{0xB2, 106, 30}});
         }},
        {"resumed at 48 kHz",
         [](FuzzEffect& e) {
             e.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
             resume(e);
         }},
    };
    for (const Scramble& c : cases) {
        SCOPED_TRACE(c.name);
        FuzzEffect effect(Start::resumed);
        c.run(effect);
        EXPECT_FALSE(effect.returnToStart());
    }
}

}  // namespace
}  // namespace fuzz
