// The edit controller: parameters, their texts, the host's component
// handler, units and program lists, and the MIDI controller mapping.
#pragma once

#include <cstddef>

#include "vst3/base.h"
#include "vst3/component.h"

namespace vst3 {

// Only a pointer to IPlugView is used here, as the result of createView, so a declaration is
// enough.
class IPlugView;

using ParamID = uint32;
using ParamValue = double;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;

// All bits are set, which is above kMaxParamId, so this cannot equal a plugin parameter ID in 0 to
// 0x7FFFFFFF.
inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;
inline constexpr ParamID kMaxParamId = 0x7FFFFFFFu;  // higher IDs are the host's
// The unit tree's top has ID 0, and a parentUnitId of -1 marks a unit with no parent.
inline constexpr UnitID kRootUnitId = 0, kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;
inline constexpr int32 kAllProgramInvalid = -1;

// id takes 4 bytes and each String128 takes 256, so the texts sit at 4, 260 and 516 and stepCount
// at 772. The double then lands at 776 with no padding, and unitId and flags complete the 792
// bytes.
struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount;  // 0 continuous; n: n + 1 values
    ParamValue defaultNormalizedValue;
    // Holds a UnitInfo::id as reported by IUnitInfo.
    UnitID unitId;
    int32 flags;
};

// programListId holds a ProgramListInfo::id or kNoProgramListId. Two 4-byte IDs and the 256-byte
// name put it at 264, for 268 bytes.
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

// programCount bounds the programIndex that IUnitInfo's program methods take, 0 to programCount -
// 1.
struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// IComponentHandler::restartComponent flags.
enum RestartFlags : int32 {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
    kKeyswitchChanged = 1 << 10,
    kParamIDMappingChanged = 1 << 11,
};

// The host's side, on its user-interface thread only.
class IComponentHandler : public FUnknown {
public:
    // beginEdit and endEdit bracket a gesture on one parameter, with any number of performEdit
    // calls between them carrying normalized values.
    virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult VST3_CALL restartComponent(int32 flags) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

protected:
    ~IComponentHandler() = default;
};

// IPluginBase's initialize and terminate come first in this vtable, ahead of setComponentState.
class IEditController : public IPluginBase {
public:
    // The processor's state, to follow it (never calls the component handler).
    virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
    virtual int32 VST3_CALL getParameterCount() = 0;
    // paramIndex runs 0 to getParameterCount() - 1; the ParamID in the filled info is what the
    // ID-based methods below take.
    virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
    // string is a String128-sized buffer of UTF-16 units.
    virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) = 0;
    virtual tresult VST3_CALL getParamValueByString(ParamID id, char16* string, ParamValue* valueNormalized) = 0;
    // These two map between the normalized 0 to 1 range and the parameter's plain units.
    virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
    // From the host: update the controller only, never echo it back.
    virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* VST3_CALL createView(const char* name) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

protected:
    ~IEditController() = default;
};

// MIDI controller numbers: 0..127 are control changes; channel pressure and
// pitch bend follow.
inline constexpr CtrlNumber kAfterTouch = 128, kPitchBend = 129, kCountCtrlNumber = 130;

// midiControllerNumber runs 0 to 129: the control changes plus kAfterTouch and kPitchBend.
// kCountCtrlNumber is one past the end.
class IMidiMapping : public FUnknown {
public:
    // kResultTrue with the parameter for a controller of an event input bus
    // and channel that moves one, else kResultFalse.
    virtual tresult VST3_CALL getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                          CtrlNumber midiControllerNumber, ParamID* id) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);

protected:
    ~IMidiMapping() = default;
};

// getUnitInfo and getProgramListInfo take indices from their counts, while the program methods
// take a ProgramListInfo::id as listId.
class IUnitInfo : public FUnknown {
public:
    virtual int32 VST3_CALL getUnitCount() = 0;
    virtual tresult VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
    virtual int32 VST3_CALL getProgramListCount() = 0;
    virtual tresult VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
    virtual tresult VST3_CALL getProgramName(ProgramListID listId, int32 programIndex, char16* name) = 0;
    virtual tresult VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex, const char* attributeId,
                                             char16* attributeValue) = 0;
    virtual tresult VST3_CALL hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                  char16* name) = 0;
    virtual UnitID VST3_CALL getSelectedUnit() = 0;
    virtual tresult VST3_CALL selectUnit(UnitID unitId) = 0;
    // type and dir take MediaTypes and BusDirections values.
    virtual tresult VST3_CALL getUnitByBus(int32 type, int32 dir, int32 busIndex, int32 channel, UnitID* unitId) = 0;
    virtual tresult VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

protected:
    ~IUnitInfo() = default;
};

// The offsets follow from a 4-byte ID and three 256-byte texts; the asserts keep the layout shared
// with hosts.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(UnitInfo) == 268 && alignof(UnitInfo) == 4);
static_assert(offsetof(UnitInfo, name) == 8 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && alignof(ProgramListInfo) == 4);
static_assert(offsetof(ProgramListInfo, programCount) == 260);

}  // namespace vst3
