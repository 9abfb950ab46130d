// The VST 3 edit controller: the parameters as the host lists them
// (parameter_layout.h), their texts both ways, the factory programs as the
// root unit's program list, and the MIDI controllers the VST 2 build answers
// mapped to their parameters. It follows the processor through the state the
// host hands it and through the values the processor reports.
//
// Every value the controller shows reaches it through showValue, on the
// user-interface thread (all calls are made there): from the host (its own
// changes and the processor's reports), from a program switch and from a
// restored state. The editor's view shows the controller's model, and its
// changes come back through PanelEdits.
#pragma once

#include <array>
#include <memory>

#include "plugin/vst3/controller_model.h"
#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/panel_controller.h"
#include "plugin/vst3/parameter_layout.h"
#include "plugin/vst3/peer_connection.h"

namespace corvane::vst3 {

class CorvaneController final
    : public CountedObject<CorvaneController, IEditController, IMidiMapping, IUnitInfo, IConnectionPoint>,
      public PanelEdits {
public:
    CorvaneController() = default;
    ~CorvaneController();

    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;

    // IPluginBase: the model (and the host's context) live from initialize to terminate.
    tresult VST3_CALL initialize(FUnknown* context) override;
    tresult VST3_CALL terminate() override;

    // IEditController.
    tresult VST3_CALL setComponentState(IBStream* state) override;
    // The controller keeps no state of its own (yet): nothing to read or write.
    tresult VST3_CALL setState(IBStream* state) override;
    tresult VST3_CALL getState(IBStream* state) override;
    int32 VST3_CALL getParameterCount() override { return kParameterCount; }
    tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo* info) override;
    tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) override;
    tresult VST3_CALL getParamValueByString(ParamID id, char16* string, ParamValue* valueNormalized) override;
    ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue VST3_CALL getParamNormalized(ParamID id) override;
    tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) override;
    tresult VST3_CALL setComponentHandler(IComponentHandler* handler) override;
    // The editor (a view of type "editor"), while initialised.
    IPlugView* VST3_CALL createView(const char* name) override;

    // IMidiMapping: on the event input, any channel.
    tresult VST3_CALL getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                  ParamID* id) override;

    // IUnitInfo: the root unit with the program list of the 16 programs.
    int32 VST3_CALL getUnitCount() override { return 1; }
    tresult VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo* info) override;
    int32 VST3_CALL getProgramListCount() override { return 1; }
    tresult VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo* info) override;
    tresult VST3_CALL getProgramName(ProgramListID listId, int32 programIndex, char16* name) override;
    tresult VST3_CALL getProgramInfo(ProgramListID, int32, const char*, char16*) override { return kResultFalse; }
    tresult VST3_CALL hasProgramPitchNames(ProgramListID, int32) override { return kResultFalse; }
    tresult VST3_CALL getProgramPitchName(ProgramListID, int32, int16, char16*) override { return kResultFalse; }
    UnitID VST3_CALL getSelectedUnit() override { return kRootUnitId; }
    tresult VST3_CALL selectUnit(UnitID unitId) override;
    tresult VST3_CALL getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, UnitID* unitId) override;
    tresult VST3_CALL setUnitProgramData(int32, int32, IBStream*) override { return kResultFalse; }

    // IConnectionPoint: the processor (or the host's proxy of it).
    tresult VST3_CALL connect(IConnectionPoint* other) override;
    tresult VST3_CALL disconnect(IConnectionPoint* other) override;
    tresult VST3_CALL notify(IMessage* message) override;

    // PanelEdits.
    void beginPanelEdit(int index) override;
    void endPanelEdit(int index) override;
    void sendPanelChanges(int gesture) override;
    void sendEditorTempo(float x) override;

private:
    // The one place where a shown value changes.
    void showValue(int listIndex, double value);
    // After a program switch or a restored state: every effect value and the program.
    void showModel();

    std::shared_ptr<ControllerModel> model_;
    std::array<double, kParameterCount> values_{};
    IComponentHandler* handler_ = nullptr;
    IHostApplication* host_ = nullptr;  // makes the messages to the processor
    PeerConnection peer_;
};

}  // namespace corvane::vst3
