// The audio side of a component: IAudioProcessor and what a process call
// carries (buffers, parameter changes, events, the host's time and tempo),
// with the speaker arrangements of the buses.
#pragma once

#include <cstddef>

#include "vst3/base.h"

namespace vst3 {

// Speaker arrangements: one bit per speaker, a channel per bit.
using SpeakerArrangement = uint64;
namespace speaker {
// Each speaker constant is one bit, so a channel count is the number of set bits. For example, k51
// is k50 (bits 0, 1, 2, 4 and 5) plus kLfe (bit 3), which gives the value 63 and six channels.
inline constexpr SpeakerArrangement kL = 1 << 0, kR = 1 << 1, kC = 1 << 2, kLfe = 1 << 3, kLs = 1 << 4, kRs = 1 << 5,
                                    kM = 1 << 19;
// kMono uses bit 19 rather than kC, so a mono arrangement and a center-only one both have one
// channel but compare unequal. kEmpty has no bits and so no channels.
inline constexpr SpeakerArrangement kEmpty = 0, kMono = kM, kStereo = kL | kR, kStereoSurround = kLs | kRs,
                                    k30Cine = kL | kR | kC, k40Music = kL | kR | kLs | kRs,
                                    k50 = kL | kR | kC | kLs | kRs, k51 = k50 | kLfe;
}  // namespace speaker

// symbolicSampleSize picks the AudioBusBuffers union member to read: channelBuffers32 for
// kSample32 and channelBuffers64 for kSample64. The same value is passed to canProcessSampleSize,
// to ProcessSetup and to each ProcessData.
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
// These are the special return values of getTailSamples, besides an actual sample count;
// kInfiniteTail is the largest uint32.
inline constexpr uint32 kNoTail = 0, kInfiniteTail = 0xFFFFFFFFu;

// Three int32 fields take 12 bytes, and 4 bytes of padding put sampleRate at 16, giving 24 bytes.
// The asserts below hold this on 32-bit Windows too, where a double in a struct is also 8-aligned.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

// numChannels and 4 bytes of padding put silenceFlags at 8 and the union at 16. With 4-byte
// pointers the struct is still padded to 24 by its 8-byte alignment.
struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags;  // bit n: channel n is silent
    // Each member points to numChannels channel pointers. Which member is valid is decided by
    // symbolicSampleSize, not by anything stored in this struct.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

// Two bytes and an int16 make 4 bytes, aligned to 2.
struct Chord {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate {
    enum FrameRateFlags : uint32 { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };
    uint32 framesPerSecond;
    uint32 flags;
};

// The host's transport and musical time; a field counts only when its flag
// is in `state`.
struct ProcessContext {
    // Bits 1 to 3 give the transport state, and bits 8 and up mark valid fields. For example,
    // state = kPlaying | kTempoValid (2 + 1024 = 1026) means the transport runs and tempo may be
    // read, while projectTimeMusic, the time signature and the rest are to be ignored.
    enum StatesAndFlags : uint32 {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };

    // Check this before reading any field below except sampleRate and projectTimeSamples, which no
    // flag guards.
    uint32 state;
    double sampleRate;
    int64 projectTimeSamples;
    int64 systemTime;
    int64 continousTimeSamples;
    double projectTimeMusic;  // quarter notes
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    double tempo;  // beats per minute
    // Valid together with the denominator only under kTimeSigValid; for example, 6 and 8 for
    // six-eight time.
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    // The 4-byte Chord sits at 88 after the two time-signature ints, and it is read only under
    // kChordValid.
    Chord chord;
    // smpteOffsetSubframes and frameRate are read only when kSmpteValid is set.
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    // Guarded by kClockValid; this field ends at 108, and padding to the 8-byte alignment makes
    // 112 bytes.
    int32 samplesToNextClock;
};

// Holds one parameter's changes within one block, as points of sample offset and value. getPoint
// takes indices 0 to getPointCount() - 1, and addPoint reports the new point's position through
// index.
class IParamValueQueue : public FUnknown {
public:
    virtual uint32 VST3_CALL getParameterId() = 0;
    virtual int32 VST3_CALL getPointCount() = 0;
    virtual tresult VST3_CALL getPoint(int32 index, int32* sampleOffset, double* value) = 0;
    virtual tresult VST3_CALL addPoint(int32 sampleOffset, double value, int32* index) = 0;
    // kIid is built with Tuid::fromWords, so its byte order follows the platform rule in base.h;
    // queryInterface receives these 16 bytes.
    static constexpr Tuid kIid = Tuid::fromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

protected:
    ~IParamValueQueue() = default;
};

// One queue per parameter and block; the queues are borrowed, not released.
class IParameterChanges : public FUnknown {
public:
    // getParameterData takes indices 0 to getParameterCount() - 1, and each queue's getParameterId
    // names the parameter it carries.
    virtual int32 VST3_CALL getParameterCount() = 0;
    virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
    // Takes a pointer to the ID; answers the block's queue of that ID if there is one.
    virtual IParamValueQueue* VST3_CALL addParameterData(const uint32* id, int32* index) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

protected:
    ~IParameterChanges() = default;
};

// Event payloads. Two of them are packed to 4 bytes on 32-bit Windows, which
// puts the union of Event at offset 20 there.
struct NoteOnEvent {
    // Two int16 and four 4-byte fields make 20 bytes, the largest payload on 32-bit Windows, which
    // fixes Event at 40 bytes there.
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};
struct NoteOffEvent {
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};
// Two uint32 fields are followed by the pointer with no padding at either pointer width, giving 8
// + kPointer.
struct DataEvent {
    enum DataTypes : uint32 { kMidiSysEx = 0 };
    uint32 size;
    uint32 type;
    const uint8* bytes;
};
// Two int16, a float and an int32 make 12 bytes.
struct PolyPressureEvent {
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#endif
// uint32, int32 and double make 16 bytes under either layout. The pack only lowers the alignment
// from 8 to 4, which lets Event's union start at 20 on 32-bit Windows instead of 24.
struct NoteExpressionValueEvent {
    uint32 typeId;
    int32 noteId;
    double value;
};
// Three 4-byte fields end at 12. The text pointer sits there with 4-byte pointers (16 bytes in
// all), or is padded to 16 with 8-byte pointers (24 bytes in all).
struct NoteExpressionTextEvent {
    uint32 typeId;
    int32 noteId;
    uint32 textLen;
    const char16* text;
};
#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(pop)
#endif
// Three int16 and a uint16 fill 8 bytes, so the pointer follows without padding.
struct ChordEvent {
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const char16* text;
};
// Two int16 and a uint16 end at 6, and the pointer is padded to 8, so this has the same 8 +
// kPointer size as ChordEvent.
struct ScaleEvent {
    int16 root;
    int16 mask;
    uint16 textLen;
    const char16* text;
};
// Four one-byte fields make 4 bytes, aligned to 1.
struct LegacyMIDICCOutEvent {
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

// The header fields end at 20, and the union takes its strictest member alignment. On 64-bit that
// is 8, so the union starts at 24 and NoteExpressionTextEvent's 24 bytes give 48. On 32-bit
// Windows it is 4 under the pack, so the union starts at 20 and NoteOnEvent's 20 bytes give 40.
// ppqPosition keeps Event 8-aligned in both layouts.
struct Event {
    enum EventFlags : uint16 { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
    enum EventTypes : uint16 {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        kLegacyMIDICCOutEvent = 65535,
    };

    int32 busIndex;
    int32 sampleOffset;
    double ppqPosition;
    uint16 flags;
    // Holds an EventTypes value naming the one union member to read. kLegacyMIDICCOutEvent is
    // 65535, the top uint16 value, set apart from the run 0 to 7.
    uint16 type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};

// getEvent takes indices 0 to getEventCount() - 1 and fills the Event the caller passes.
class IEventList : public FUnknown {
public:
    virtual int32 VST3_CALL getEventCount() = 0;
    virtual tresult VST3_CALL getEvent(int32 index, Event* e) = 0;
    virtual tresult VST3_CALL addEvent(Event* e) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

protected:
    ~IEventList() = default;
};

// One process call. The buffers, the change lists, the events and the
// context may all be null.
struct ProcessData {
    // The five int32 fields end at 20. The seven pointers follow at 20 with 4-byte pointers (48
    // bytes), or at 24 after padding with 8-byte pointers (80 bytes).
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    // numInputs and numOutputs count the AudioBusBuffers entries that inputs and outputs point to.
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// setBusArrangements takes numIns arrangements for the input buses and numOuts for the output
// buses, and getBusArrangement's dir is a BusDirections value. setupProcessing receives the
// ProcessSetup whose maxSamplesPerBlock bounds numSamples in later process calls.
class IAudioProcessor : public FUnknown {
public:
    virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts) = 0;
    virtual tresult VST3_CALL getBusArrangement(int32 dir, int32 index, SpeakerArrangement* arr) = 0;
    virtual tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 VST3_CALL getLatencySamples() = 0;
    virtual tresult VST3_CALL setupProcessing(ProcessSetup* setup) = 0;
    virtual tresult VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult VST3_CALL process(ProcessData* data) = 0;
    virtual uint32 VST3_CALL getTailSamples() = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

protected:
    ~IAudioProcessor() = default;
};

// The processor reports a bitmask of the ProcessContext fields it needs, for example kNeedTempo |
// kNeedTimeSignature = 64 + 128 = 192. These bits differ from ProcessContext::StatesAndFlags.
class IProcessContextRequirements : public FUnknown {
public:
    enum Flags : uint32 {
        kNeedSystemTime = 1 << 0,
        kNeedContinousTimeSamples = 1 << 1,
        kNeedProjectTimeMusic = 1 << 2,
        kNeedBarPositionMusic = 1 << 3,
        kNeedCycleMusic = 1 << 4,
        kNeedSamplesToNextClock = 1 << 5,
        kNeedTempo = 1 << 6,
        kNeedTimeSignature = 1 << 7,
        kNeedChord = 1 << 8,
        kNeedFrameRate = 1 << 9,
        kNeedTransportState = 1 << 10,
    };
    virtual uint32 VST3_CALL getProcessContextRequirements() = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

protected:
    ~IProcessContextRequirements() = default;
};

#if defined(_WIN32) && !defined(_WIN64)
inline constexpr bool kWin32Layout = true;
#else
inline constexpr bool kWin32Layout = false;
#endif
// Sizes of payloads ending in a pointer are written as 8 + kPointer, so one assert covers both
// pointer widths.
inline constexpr std::size_t kPointer = sizeof(void*);

// These asserts stop the build if the compiler lays a record out differently from the binary form
// the interface passes between host and plugin.
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessData) == (kWin32Layout ? 48 : 80) && alignof(ProcessData) == (kWin32Layout ? 4 : 8));
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == (kWin32Layout ? 20 : 24));
static_assert(offsetof(ProcessData, outputs) == (kWin32Layout ? 24 : 32));
static_assert(offsetof(ProcessData, inputParameterChanges) == (kWin32Layout ? 28 : 40));
static_assert(offsetof(ProcessData, outputParameterChanges) == (kWin32Layout ? 32 : 48));
static_assert(offsetof(ProcessData, inputEvents) == (kWin32Layout ? 36 : 56));
static_assert(offsetof(ProcessData, outputEvents) == (kWin32Layout ? 40 : 64));
static_assert(offsetof(ProcessData, processContext) == (kWin32Layout ? 44 : 72));
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24 && offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40 && offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56 && offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84 && offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92 && offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(FrameRate) == 8 && alignof(FrameRate) == 4);
static_assert(sizeof(Chord) == 4 && alignof(Chord) == 2);
static_assert(sizeof(Event) == (kWin32Layout ? 40 : 48) && alignof(Event) == 8);
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18);
// All union members share one offset, so noteOn's offset checks the whole union.
static_assert(offsetof(Event, noteOn) == (kWin32Layout ? 20 : 24));
static_assert(sizeof(NoteOnEvent) == 20 && alignof(NoteOnEvent) == 4);
static_assert(sizeof(NoteOffEvent) == 16 && alignof(NoteOffEvent) == 4);
static_assert(sizeof(DataEvent) == 8 + kPointer && alignof(DataEvent) == kPointer);
static_assert(sizeof(PolyPressureEvent) == 12 && alignof(PolyPressureEvent) == 4);
static_assert(sizeof(ChordEvent) == 8 + kPointer && alignof(ChordEvent) == kPointer);
static_assert(sizeof(ScaleEvent) == 8 + kPointer && alignof(ScaleEvent) == kPointer);
static_assert(sizeof(LegacyMIDICCOutEvent) == 4 && alignof(LegacyMIDICCOutEvent) == 1);
static_assert(sizeof(NoteExpressionValueEvent) == 16 && alignof(NoteExpressionValueEvent) == (kWin32Layout ? 4 : 8));
static_assert(sizeof(NoteExpressionTextEvent) == (kWin32Layout ? 16 : 24));
static_assert(alignof(NoteExpressionTextEvent) == (kWin32Layout ? 4 : 8));
static_assert(offsetof(NoteExpressionTextEvent, text) == (kWin32Layout ? 12 : 16));

}  // namespace vst3
