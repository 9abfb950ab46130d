// The VST 3 processor: the component that owns the processing engine, with
// one stereo main input, one stereo main output and an event input whose
// MIDI controllers the host maps to parameters (corvane_controller.h).
//
// Threads. The user-interface thread makes every call but process and
// setProcessing, which come from the audio thread (or the same thread, in
// hosts that use one). While the processor is active the engine belongs to
// the audio thread: it applies the host's changes, switches programs and
// takes a state that setState handed over and the tempo the editor sent
// (through notify) at the start of each block; the user-interface thread
// then only reads the engine's atomic values (getState). While inactive, the
// user-interface thread works on the engine directly (an editor tempo still
// waits for the next block).
// process allocates, locks and logs nothing and calls the host only for the
// block's output parameter changes: the values the engine set itself and
// the editor's status displays.
#pragma once

#include <atomic>
#include <limits>
#include <memory>

#include "plugin/engine/corvane_engine.h"
#include "plugin/vst3/display_reports.h"
#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/parameter_reports.h"
#include "plugin/vst3/peer_connection.h"
#include "plugin/vst3/state_handoff.h"

namespace corvane::vst3 {

class CorvaneProcessor final : public CountedObject<CorvaneProcessor, IComponent, IAudioProcessor,
                                                    IProcessContextRequirements, IConnectionPoint>,
                               private EngineHost {
public:
    CorvaneProcessor() = default;
    ~CorvaneProcessor() override;

    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;

    // IPluginBase: the engine lives from initialize to terminate.
    tresult VST3_CALL initialize(FUnknown* context) override;
    tresult VST3_CALL terminate() override;

    // IComponent.
    tresult VST3_CALL getControllerClassId(char* classId) override;
    tresult VST3_CALL setIoMode(int32 mode) override;
    int32 VST3_CALL getBusCount(int32 type, int32 dir) override;
    tresult VST3_CALL getBusInfo(int32 type, int32 dir, int32 index, BusInfo* bus) override;
    tresult VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) override;
    tresult VST3_CALL activateBus(int32 type, int32 dir, int32 index, TBool state) override;
    tresult VST3_CALL setActive(TBool state) override;
    tresult VST3_CALL setState(IBStream* state) override;
    tresult VST3_CALL getState(IBStream* state) override;

    // IAudioProcessor.
    tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                         int32 numOuts) override;
    tresult VST3_CALL getBusArrangement(int32 dir, int32 index, SpeakerArrangement* arr) override;
    tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 VST3_CALL getLatencySamples() override { return 0; }
    tresult VST3_CALL setupProcessing(ProcessSetup* setup) override;
    tresult VST3_CALL setProcessing(TBool state) override;
    tresult VST3_CALL process(ProcessData* data) override;
    // Echoes repeat for as long as the feedback (up to 0 dB) or a frozen loop keeps them.
    uint32 VST3_CALL getTailSamples() override { return kInfiniteTail; }

    // IProcessContextRequirements: the tempo and the musical position.
    uint32 VST3_CALL getProcessContextRequirements() override;

    // IConnectionPoint: the controller (or the host's proxy of it), whose
    // editor sends its tempo (editor_tempo_message.h); other messages are
    // refused.
    tresult VST3_CALL connect(IConnectionPoint* other) override;
    tresult VST3_CALL disconnect(IConnectionPoint* other) override;
    tresult VST3_CALL notify(IMessage* message) override;

private:
    // EngineHost: the block's process context.
    bool queryTempo(double& bpm) override;
    bool querySongPosition(double& ppq) override;

    // The engine's owner, after a restored state or a program switch.
    void programMayHaveChanged();
    void applyEditorTempo();
    void processAudio(ProcessData& data);

    // From initialize to terminate.
    struct Session {
        explicit Session(EngineHost& host);
        CorvaneEngine engine;
        ParameterReports reports;
        DisplayReports displays;
        StateHandoff handoff;
        // The tempo strip's value the editor last sent, for the next block
        // (NaN: none waiting).
        std::atomic<float> editorTempo{std::numeric_limits<float>::quiet_NaN()};
    };
    std::unique_ptr<Session> session_;

    double sampleRate_ = 44100.0;
    bool active_ = false;                      // user-interface thread
    std::atomic<int> program_{0};              // the engine's current program, for getState
    const ProcessContext* context_ = nullptr;  // during process
    PeerConnection peer_;
};

}  // namespace corvane::vst3
