// The checks of the interface's own validator, in its order, on the
// processor and the controller as the validator sets them up (main buses
// active, 44100 Hz, blocks of 64, at most 8192). The structure sizes are
// static_asserts of the declarations; the bundle and moduleinfo.json are
// checked in module_test.cpp.
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/vst3/parameter_layout.h"
#include "tests/support/vst3/vst3_plugin.h"

namespace corvane::vst3 {

namespace {

using namespace ::vst3;
using vst3host::narrow;
using vst3host::ParameterChanges;

// Largest block the tests hand to process. It sizes both the input sample vectors and the output
// buffers.
constexpr int kMaxBlock = 8192;

// Each test gets a freshly loaded module and plugin. component, processor and controller are plain
// pointers taken from plugin and stay valid for the test's life.
class Vst3Conformance : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT ends SetUp before plugin is built, and gtest then skips the test body.
        ASSERT_TRUE(module.loaded()) << module.error();
        plugin.emplace(module);
        ASSERT_EQ(plugin->error(), "");
        component = plugin->component;
        processor = plugin->processor;
        controller = plugin->controller;
        // Alternates the two channels, so each gets kMaxBlock samples cycling in quarter steps
        // from -2.0 to 2.0. For example, i = 0 gives -2.0 on the left and i = 1 gives -1.75 on the
        // right.
        for (int i = 0; i < 2 * kMaxBlock; ++i) samples[i % 2].push_back(0.25f * static_cast<float>(i % 17) - 2.0f);
    }

    tresult setup(double rate = 44100.0, int32 sampleSize = kSample32) {
        // Always realtime, with kMaxBlock as the largest block; only the rate and the sample size
        // vary.
        ProcessSetup setup{kRealtime, sampleSize, kMaxBlock, rate};
        return processor->setupProcessing(&setup);
    }
    void activateMainBuses(bool state) {
        EXPECT_EQ(component->activateBus(kAudio, kInput, 0, state), kResultOk);
        EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, state), kResultOk);
    }
    // One process call over the test's buffers.
    tresult process(int32 frames, IParameterChanges* changes = nullptr, uint64 silence = 0) {
        float* in[2] = {samples[0].data(), samples[1].data()};
        float* out[2] = {output[0], output[1]};
        AudioBusBuffers inputs{2, silence, {in}}, outputs{2, 0, {out}};
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.inputParameterChanges = changes;
        return processor->process(&data);
    }

    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    std::optional<vst3host::Vst3Plugin> plugin;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    std::vector<float> samples[2];
    float output[2][kMaxBlock] = {};
};

TEST_F(Vst3Conformance, EditorClasses) {
    char cid[16] = {};
    ASSERT_EQ(component->getControllerClassId(cid), kResultOk);
    // The controller class id must be filled in, and the component must not answer for
    // IEditController itself, so the controller is a class of its own.
    EXPECT_NE(std::memcmp(cid, std::string(16, '\0').data(), 16), 0);
    void* single = nullptr;
    EXPECT_EQ(component->queryInterface(IEditController::kIid.bytes, &single), kNoInterface);
    EXPECT_EQ(single, nullptr);
}

TEST_F(Vst3Conformance, ScanBusesBusConsistencyActivationAndArrangements) {
    int total = 0;
    for (int32 type : {kAudio, kEvent})
        for (int32 dir : {kInput, kOutput})
            for (int32 i = 0; i < component->getBusCount(type, dir); ++i, ++total) {
                BusInfo first{}, again{};
                ASSERT_EQ(component->getBusInfo(type, dir, i, &first), kResultOk);
                EXPECT_FALSE(narrow(first.name).empty());
                // Five further reads must match the first byte for byte, so bus info never changes
                // between calls.
                for (int round = 0; round < 5; ++round) {
                    ASSERT_EQ(component->getBusInfo(type, dir, i, &again), kResultOk);
                    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
                }
                EXPECT_EQ(component->activateBus(type, dir, i, true), kResultOk);
                EXPECT_EQ(component->activateBus(type, dir, i, false), kResultOk);
                if (type != kAudio) continue;
                SpeakerArrangement arrangement = 0;
                ASSERT_EQ(processor->getBusArrangement(dir, i, &arrangement), kResultOk);
                // Each set bit of an arrangement is one speaker, so the bit count must equal the
                // bus's channel count.
                EXPECT_EQ(std::popcount(arrangement), first.channelCount);
            }
    // All four bus kinds together must come to three buses.
    EXPECT_EQ(total, 3);
}

TEST_F(Vst3Conformance, ScanParameters) {
    std::set<int32> ids;
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, &info), kResultOk);
        const auto id = static_cast<int32>(info.id);
        // Ids are read as signed, so this also rejects any id with its top bit set.
        EXPECT_GE(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_GE(info.stepCount, 0);
        EXPECT_FALSE(narrow(info.title).empty());
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);
        EXPECT_EQ(info.unitId, kRootUnitId);
        const bool readOnly = info.flags & ParameterInfo::kIsReadOnly;
        // A read-only parameter may be neither automatable nor a program change, and no parameter
        // may be a bypass.
        EXPECT_FALSE(readOnly && (info.flags & (ParameterInfo::kCanAutomate | ParameterInfo::kIsProgramChange)));
        EXPECT_FALSE(info.flags & ParameterInfo::kIsBypass);
    }
}

TEST_F(Vst3Conformance, MidiMappingNamesOnlyExistingParameters) {
    std::set<ParamID> ids;
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        controller->getParameterInfo(i, &info);
        ids.insert(info.id);
    }
    for (int32 bus = 0; bus < component->getBusCount(kEvent, kInput); ++bus) {
        BusInfo info{};
        component->getBusInfo(kEvent, kInput, bus, &info);
        for (int16 channel = 0; channel < info.channelCount; ++channel)
            for (int16 cc = 0; cc <= kCountCtrlNumber; ++cc) {
                ParamID id = kNoParamId;
                if (plugin->midiMapping->getMidiControllerAssignment(bus, channel, cc, &id) == kResultTrue) {
                    EXPECT_TRUE(ids.count(id)) << cc;
                }
            }
    }
}

TEST_F(Vst3Conformance, UnitInfoProgramInfoAndUnitStructure) {
    IUnitInfo& units = *plugin->units;
    std::set<int32> unitIds, listIds;
    int roots = 0;
    for (int32 i = 0; i < units.getUnitCount(); ++i) {
        UnitInfo info{};
        ASSERT_EQ(units.getUnitInfo(i, &info), kResultOk);
        EXPECT_GE(info.id, 0);
        EXPECT_TRUE(unitIds.insert(info.id).second);
        EXPECT_FALSE(narrow(info.name).empty());
        EXPECT_GE(info.parentUnitId, -1);
        EXPECT_NE(info.parentUnitId, info.id);
        EXPECT_GE(info.programListId, -1);
        // Exactly one unit may have no parent, and that unit must be the root unit.
        if (info.parentUnitId == kNoParentUnitId) {
            ++roots;
            EXPECT_EQ(info.id, kRootUnitId);
        }
    }
    EXPECT_EQ(roots, 1);
    ASSERT_GE(units.getProgramListCount(), 0);
    for (int32 i = 0; i < units.getProgramListCount(); ++i) {
        ProgramListInfo list{};
        ASSERT_EQ(units.getProgramListInfo(i, &list), kResultOk);
        EXPECT_GE(list.id, 0);
        EXPECT_TRUE(listIds.insert(list.id).second);
        EXPECT_FALSE(narrow(list.name).empty());
        for (int32 p = 0; p < list.programCount; ++p) {
            String128 name{};
            // Every program in every list needs a non-empty name.
            ASSERT_EQ(units.getProgramName(list.id, p, name), kResultOk);
            EXPECT_FALSE(narrow(name).empty());
        }
    }
}

TEST_F(Vst3Conformance, TerminateInitializeAndValidStateTransitions) {
    EXPECT_EQ(component->terminate(), kResultOk);
    // Initialised again with the same host context the wrapper first gave it.
    EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&plugin->context)), kResultOk);
    activateMainBuses(true);
    // Deactivating a component that was never activated must still succeed.
    EXPECT_EQ(component->setActive(false), kResultOk);
    for (int round = 0; round < 4; ++round) {
        EXPECT_EQ(setup(), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
        EXPECT_EQ(component->setActive(false), kResultOk);
        activateMainBuses(false);
        EXPECT_EQ(component->terminate(), kResultOk);
        EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&plugin->context)), kResultOk);
        // Rounds 0 and 1 end with the main buses active. Round 2 starts active but ends inactive,
        // so round 3 deactivates buses that are already inactive and must still get kResultOk.
        if (round < 2) activateMainBuses(true);
    }
}

TEST_F(Vst3Conformance, SuspendResume) {
    // Repeated setup and activation with no buses activated and no process calls in between.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(setup(), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
        EXPECT_EQ(component->setActive(false), kResultOk);
    }
}

TEST_F(Vst3Conformance, ProcessContextRequirements) {
    void* obj = nullptr;
    ASSERT_EQ(processor->queryInterface(IProcessContextRequirements::kIid.bytes, &obj), kResultOk);
    auto* requirements = static_cast<IProcessContextRequirements*>(obj);
    EXPECT_EQ(requirements->getProcessContextRequirements(),
              IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedProjectTimeMusic);
    // queryInterface handed out a reference, which this release gives back.
    requirements->release();
}

// 32-bit samples only: 64-bit processing is declined where the host asks.
TEST_F(Vst3Conformance, ProcessSilenceFlagsAndTheOtherThread) {
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultFalse);
    // A setup asking for 64-bit samples is refused, and the following 32-bit setup must still
    // succeed.
    EXPECT_EQ(setup(44100.0, kSample64), kResultFalse);
    activateMainBuses(true);
    ASSERT_EQ(setup(), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    ASSERT_EQ(processor->setProcessing(true), kResultOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(process(64), kResultOk);
    // silence runs through the flags 0 to 3: no channel, the left, the right, then both input
    // channels marked silent.
    for (uint64 silence = 0; silence < 4; ++silence) EXPECT_EQ(process(64, nullptr, silence), kResultOk);
    std::thread audio([&] {
        // An ASSERT here ends only the lambda. The thread is joined before processing stops, so
        // every call here comes from a thread other than the one that set up.
        for (int i = 0; i < 9999; ++i) ASSERT_EQ(process(64), kResultOk);
    });
    audio.join();
    EXPECT_EQ(processor->setProcessing(false), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
}

TEST_F(Vst3Conformance, FlushParametersVariableBlocksAndAutomation) {
    activateMainBuses(true);
    ASSERT_EQ(setup(), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    ASSERT_EQ(processor->setProcessing(true), kResultOk);
    // A fixed seed, so a failing sequence of block sizes and changes repeats.
    std::mt19937 random(7);
    // Picks about one in three automatable parameters. Sample-accurate changes get 1 to 4 points
    // at offsets below frames, and the others a single point at offset 0. std::max keeps the
    // modulo defined when frames is 0.
    const auto someChanges = [&](ParameterChanges& changes, int32 frames, bool sampleAccurate) {
        changes.clear();
        for (int32 i = 0; i < controller->getParameterCount(); ++i) {
            ParameterInfo info{};
            controller->getParameterInfo(i, &info);
            if (!(info.flags & ParameterInfo::kCanAutomate) || random() % 3 != 0) continue;
            const int points = sampleAccurate && frames > 1 ? 1 + static_cast<int>(random() % 4) : 1;
            for (int p = 0; p < points; ++p)
                changes.add(info.id, sampleAccurate ? static_cast<int32>(random() % std::max(frames, 1)) : 0,
                            std::uniform_real_distribution<double>(0.0, 1.0)(random));
        }
    };

    ParameterChanges changes;
    someChanges(changes, 0, false);
    // Parameter flushes with zero samples: first with changes and no buses, then with buses that
    // have no channels, then with no changes at all. Each must succeed.
    ProcessData flush{};
    flush.symbolicSampleSize = kSample32;
    flush.inputParameterChanges = &changes;
    EXPECT_EQ(processor->process(&flush), kResultOk);  // no buses at all
    AudioBusBuffers none{};
    flush.numInputs = flush.numOutputs = 1;
    flush.inputs = flush.outputs = &none;  // buses without channels
    EXPECT_EQ(processor->process(&flush), kResultOk);
    flush.inputParameterChanges = nullptr;
    EXPECT_EQ(processor->process(&flush), kResultOk);

    EXPECT_EQ(process(0), kResultOk);
    // Block sizes from 0 to kMaxBlock - 1, with no parameter changes.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(process(static_cast<int32>(random() % kMaxBlock)), kResultOk);
    for (int i = 0; i < 20; ++i) {
        const auto frames = static_cast<int32>(random() % 512);
        // Even rounds send sample-accurate changes and odd rounds send changes at offset 0. Every
        // output sample written must be finite.
        someChanges(changes, frames, i % 2 == 0);
        EXPECT_EQ(process(frames, &changes), kResultOk);
        for (int c = 0; c < 2; ++c)
            for (int32 s = 0; s < frames; ++s) ASSERT_TRUE(std::isfinite(output[c][s]));
    }
    EXPECT_EQ(component->setActive(false), kResultOk);
}

TEST_F(Vst3Conformance, ProcessFormats) {
    activateMainBuses(true);
    // Standard rates, very high ones and fractional ones. Each runs a full setup, activate, one
    // block and deactivate.
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0, 1234.5678, 12345.678,
                        123456.78, 1234567.8}) {
        EXPECT_EQ(setup(rate), kResultOk) << rate;
        ASSERT_EQ(component->setActive(true), kResultOk) << rate;
        EXPECT_EQ(process(64), kResultOk) << rate;
        EXPECT_EQ(component->setActive(false), kResultOk) << rate;
    }
}

// Stereo to stereo is the one arrangement: any other is refused, stereo stays
// and processing goes on.
TEST_F(Vst3Conformance, SpeakerArrangementsOtherThanStereoAreRefused) {
    const struct {
        std::vector<SpeakerArrangement> inputs, outputs;
    } refused[] = {
        {{speaker::kMono}, {speaker::kMono}},
        {{speaker::kStereo}, {speaker::kMono}},
        {{speaker::kMono}, {speaker::kStereo}},
        {{speaker::k51}, {speaker::k51}},
        {{speaker::kStereoSurround}, {speaker::kStereo}},
        {{speaker::kStereo, speaker::kStereo}, {speaker::kStereo}},
        {{}, {speaker::kStereo}},
        {{speaker::kEmpty}, {speaker::kEmpty}},
    };
    for (const auto& c : refused) {
        // Copied because setBusArrangements takes non-const pointers. An empty list passes a count
        // of 0.
        std::vector<SpeakerArrangement> inputs = c.inputs, outputs = c.outputs;
        EXPECT_EQ(processor->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()), outputs.data(),
                                                static_cast<int32>(outputs.size())),
                  kResultFalse);
        // A refused set must leave both main buses at stereo with two channels.
        for (int32 dir : {kInput, kOutput}) {
            SpeakerArrangement now = 0;
            BusInfo info{};
            ASSERT_EQ(processor->getBusArrangement(dir, 0, &now), kResultOk);
            ASSERT_EQ(component->getBusInfo(kAudio, dir, 0, &info), kResultOk);
            EXPECT_EQ(now, speaker::kStereo);
            EXPECT_EQ(info.channelCount, 2);
        }
    }
    SpeakerArrangement stereo[2] = {speaker::kStereo, speaker::kStereo};
    // Stereo to stereo is accepted while the component is inactive.
    EXPECT_EQ(processor->setBusArrangements(&stereo[0], 1, &stereo[1], 1), kResultTrue);
    activateMainBuses(true);
    ASSERT_EQ(setup(), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(process(64), kResultOk);
    EXPECT_EQ(processor->setBusArrangements(&stereo[0], 1, &stereo[1], 1), kResultFalse);  // not while active
    EXPECT_EQ(component->setActive(false), kResultOk);
}

TEST_F(Vst3Conformance, NoPluginCompatibilityClassBesideModuleInfo) {
    PClassInfo info{};
    for (int32 i = 0; i < module.factory()->countClasses(); ++i) {
        ASSERT_EQ(module.factory()->getClassInfo(i, &info), kResultOk);
        // No factory class may carry the compatibility category.
        EXPECT_STRNE(info.category, kPluginCompatibilityClass);
    }
}

}  // namespace

}  // namespace corvane::vst3
