// The VST 2 binary interface (revision 2.2 as used by Corvane and Ambrel):
// the effect record, the opcodes in both directions, time information,
// events and parameter properties. Pointer-sized slots are pointer-sized, so
// the same declarations give the 32-bit and the 64-bit layouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vst2 {

using Int32 = std::int32_t;
using IntPtr = std::intptr_t;

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the interface uses the cdecl calling convention; on other targets the macro is
// empty and the default convention applies.
#define VST2_CALL __cdecl
#else
#define VST2_CALL
#endif

// Four-character codes: the first character in the most significant byte.
constexpr Int32 fourCharCode(const char (&c)[5]) {
    // Each character passes through unsigned char first, so a byte above 127 cannot sign-extend
    // into the upper bits; "VstP" puts 'V' in the top byte and 'P' in the bottom one.
    return static_cast<Int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

// The value expected in AEffect::magic.
constexpr Int32 kEffectMagic = fourCharCode("VstP");

// Declared early because the callback types below take AEffect* before the record is defined.
struct AEffect;

using audioMasterCallback = IntPtr(VST2_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr,
                                               float opt);
using AEffectDispatcherProc = IntPtr(VST2_CALL*)(AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr,
                                                 float opt);
using AEffectProcessProc = void(VST2_CALL*)(AEffect* effect, float** inputs, float** outputs, Int32 sampleFrames);
using AEffectSetParameterProc = void(VST2_CALL*)(AEffect* effect, Int32 index, float value);
using AEffectGetParameterProc = float(VST2_CALL*)(AEffect* effect, Int32 index);

// The entry point a host resolves ("main", or "VSTPluginMain").
using PluginEntryProc = AEffect*(VST2_CALL*)(audioMasterCallback host);

// The effect record of revision 2.2: 60 reserved bytes follow processReplacing.
struct AEffect {
    // The field order and types fix the binary layout checked at the end of the file; reordering
    // or resizing a field breaks every loaded module.
    Int32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    Int32 numPrograms;
    Int32 numParams;
    Int32 numInputs;
    Int32 numOutputs;
    Int32 flags;
    // Pointer-sized, so they grow to 8 bytes on 64-bit targets; this moves initialDelay from
    // offset 48 to 80.
    IntPtr resvd1;
    IntPtr resvd2;
    Int32 initialDelay;
    Int32 realQualities;
    Int32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    Int32 uniqueID;
    Int32 version;
    // The last function slot: offset 80 on 32-bit targets and 120 on 64-bit ones.
    AEffectProcessProc processReplacing;
    // Keeps the record at its full size: 84 + 60 = 144 bytes on 32-bit targets.
    char future[60];
};

// Single bits of AEffect::flags; bits 6 and 7 have no name here, and the render loop tests
// effFlagsCanReplacing.
enum EffectFlags : Int32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,
    effFlagsHasVu = 1 << 2,
    effFlagsCanMono = 1 << 3,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
};

// Host -> effect.
enum EffectOpcode : Int32 {
    // Values are fixed by the interface and run without gaps from 0 to 68.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,
    effEditMouse = 17,
    effEditKey = 18,
    effEditIdle = 19,
    effEditTop = 20,
    effEditSleep = 21,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28,
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,
    effGetDestinationBuffer = 37,
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetIcon = 54,
    effSetViewPosition = 55,
    effGetParameterProperties = 56,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
};

// Effect -> host.
enum HostOpcode : Int32 {
    // Unlike the effect opcodes, these numbers have gaps (5, 25 to 31, 36, 39 and 40 are absent),
    // so each value must stay as written.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,
    audioMasterGetNextPlug = 21,
    audioMasterWillReplaceOrAccumulate = 22,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// String buffer sizes, terminator included.
constexpr int kVstMaxProgNameLen = 24;
// With the terminator included, a parameter label or display text fits 7 visible characters.
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;

constexpr Int32 kPlugCategUnknown = 0;

// Eight doubles fill the first 64 bytes, and six Int32 fields make 88, which the checks below
// assert.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    Int32 timeSigNumerator;
    Int32 timeSigDenominator;
    Int32 smpteOffset;
    Int32 smpteFrameRate;
    Int32 samplesToNextClock;
    Int32 flags;
};

// Bits of VstTimeInfo::flags that say which fields hold meaningful values; ppqPos and tempo count
// only when their Valid bits are set.
enum TimeInfoFlags : Int32 {
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
};

// A 16-byte header plus 16 data bytes gives 32, the same size as VstMidiEvent, so one pointer list
// can hold either kind.
struct VstEvent {
    Int32 type;
    Int32 byteSize;
    Int32 deltaFrames;
    Int32 flags;
    char data[16];
};

enum VstEventType : Int32 { kVstMidiType = 1, kVstSysExType = 6 };

// midiData sits at offset 24, after the 16-byte header, noteLength and noteOffset.
struct VstMidiEvent {
    Int32 type;
    Int32 byteSize;
    Int32 deltaFrames;
    Int32 flags;
    Int32 noteLength;
    Int32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A variable-length list: numEvents pointers follow the header.
struct VstEvents {
    Int32 numEvents;
    // Pointer-sized, so the pointer array starts at offset 8 on 32-bit targets and 16 on 64-bit
    // ones.
    IntPtr reserved;
    VstEvent* events[2];
};

// The list's event pointers: numEvents of them, however many the declaration
// shows (indexing the declared array past its two entries is undefined).
inline VstEvent* const* eventPointers(const VstEvents& list) {
    // The address is formed in bytes from offsetof rather than by indexing events, so no declared
    // bound is crossed; the caller still needs a list that really holds numEvents pointers.
    return reinterpret_cast<VstEvent* const*>(reinterpret_cast<const char*>(&list) + offsetof(VstEvents, events));
}

// Three floats (12 bytes) and the 64-byte label put flags at offset 76; the whole record is 152
// bytes.
struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    Int32 flags;
    Int32 minInteger;
    Int32 maxInteger;
    Int32 stepInteger;
    Int32 largeStepInteger;
    char shortLabel[8];
    // Four 16-bit fields fill offsets 104 to 111, so categoryLabel begins at 112.
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

enum ParameterFlags : Int32 {
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
};

// Edges in the order top, left, bottom, right, not a position and a size.
struct ERect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// The layouts must match the published interface byte for byte.
constexpr bool kPointer64 = sizeof(void*) == 8;
// Only 32-bit and 64-bit pointers are handled by the layouts below.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
// On 64-bit targets: magic plus 4 padding bytes is 8, four function pointers reach 40, five Int32
// reach 60 and padding 64, two IntPtr 80, three Int32 92, ioRatio 96, two pointers 112, two Int32
// 120, processReplacing 128, and future 188, padded to 192.
static_assert(sizeof(AEffect) == (kPointer64 ? 192 : 144));
static_assert(offsetof(AEffect, dispatcher) == (kPointer64 ? 8 : 4));
static_assert(offsetof(AEffect, numPrograms) == (kPointer64 ? 40 : 20));
static_assert(offsetof(AEffect, flags) == (kPointer64 ? 56 : 36));
static_assert(offsetof(AEffect, resvd1) == (kPointer64 ? 64 : 40));
static_assert(offsetof(AEffect, initialDelay) == (kPointer64 ? 80 : 48));
static_assert(offsetof(AEffect, ioRatio) == (kPointer64 ? 92 : 60));
static_assert(offsetof(AEffect, object) == (kPointer64 ? 96 : 64));
static_assert(offsetof(AEffect, uniqueID) == (kPointer64 ? 112 : 72));
static_assert(offsetof(AEffect, processReplacing) == (kPointer64 ? 120 : 80));
static_assert(offsetof(AEffect, future) == (kPointer64 ? 128 : 84));
// After samplePos, sampleRate and nanoSeconds, 8 bytes each.
static_assert(offsetof(VstTimeInfo, ppqPos) == 24);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
// Matches the 8 or 16 bytes taken by numEvents and the pointer-sized reserved field.
static_assert(offsetof(VstEvents, events) == (kPointer64 ? 16 : 8));
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, largeStepInteger) == 92);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(sizeof(ERect) == 8);

}  // namespace vst2
