// The processing component: IPluginBase (shared with the controller),
// IComponent with its buses, and the byte streams that carry its state.
#pragma once

#include <cstddef>

#include "vst3/base.h"

namespace vst3 {

enum MediaTypes : int32 { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
    enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };

    int32 mediaType;
    int32 direction;
    int32 channelCount;  // audio: the arrangement's channels; events: MIDI channels
    String128 name;      // never empty
    int32 busType;
    uint32 flags;
};

struct RoutingInfo {
    int32 mediaType;
    int32 busIndex;
    int32 channel;  // -1: all
};

class IBStream : public FUnknown {
public:
    enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
    // May read or write fewer bytes than asked (at the end of the stream);
    // the counts may be null.
    virtual tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult VST3_CALL tell(int64* pos) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

protected:
    ~IBStream() = default;
};

class IPluginBase : public FUnknown {
public:
    // `context` answers IHostApplication. A failed initialize is followed by
    // release, not terminate; terminate allows a later initialize.
    virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult VST3_CALL terminate() = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

protected:
    ~IPluginBase() = default;
};

class IComponent : public IPluginBase {
public:
    virtual tresult VST3_CALL getControllerClassId(char* classId) = 0;
    virtual tresult VST3_CALL setIoMode(int32 mode) = 0;
    virtual int32 VST3_CALL getBusCount(int32 type, int32 dir) = 0;
    virtual tresult VST3_CALL getBusInfo(int32 type, int32 dir, int32 index, BusInfo* bus) = 0;
    virtual tresult VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
    virtual tresult VST3_CALL activateBus(int32 type, int32 dir, int32 index, TBool state) = 0;
    virtual tresult VST3_CALL setActive(TBool state) = 0;
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

protected:
    ~IComponent() = default;
};

static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12 && alignof(RoutingInfo) == 4);

}  // namespace vst3
