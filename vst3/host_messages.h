// What passes between the two halves of a plug-in and its host outside the
// parameters: the host application (the context given to initialize), the
// connection points of processor and controller, and the messages and
// attribute lists the host creates for them.
#pragma once

#include "vst3/base.h"
#include "vst3/component.h"

namespace vst3 {

class IAttributeList : public FUnknown {
public:
    using AttrID = const char*;
    virtual tresult VST3_CALL setInt(AttrID id, int64 value) = 0;
    virtual tresult VST3_CALL getInt(AttrID id, int64* value) = 0;
    virtual tresult VST3_CALL setFloat(AttrID id, double value) = 0;
    virtual tresult VST3_CALL getFloat(AttrID id, double* value) = 0;
    virtual tresult VST3_CALL setString(AttrID id, const char16* string) = 0;
    // The size is in bytes, not characters.
    virtual tresult VST3_CALL getString(AttrID id, char16* string, uint32 sizeInBytes) = 0;
    virtual tresult VST3_CALL setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    virtual tresult VST3_CALL getBinary(AttrID id, const void** data, uint32* sizeInBytes) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);

protected:
    ~IAttributeList() = default;
};

class IMessage : public FUnknown {
public:
    virtual const char* VST3_CALL getMessageID() = 0;
    virtual void VST3_CALL setMessageID(const char* id) = 0;
    virtual IAttributeList* VST3_CALL getAttributes() = 0;  // borrowed
    static constexpr Tuid kIid = Tuid::fromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);

protected:
    ~IMessage() = default;
};

// Processor and controller each answer it; the host connects them (perhaps
// through proxies of its own). Messages go on the user-interface thread,
// never from a process call.
class IConnectionPoint : public FUnknown {
public:
    virtual tresult VST3_CALL connect(IConnectionPoint* other) = 0;
    virtual tresult VST3_CALL disconnect(IConnectionPoint* other) = 0;
    virtual tresult VST3_CALL notify(IMessage* message) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

protected:
    ~IConnectionPoint() = default;
};

class IHostApplication : public FUnknown {
public:
    virtual tresult VST3_CALL getName(char16* name) = 0;
    // A message: IMessage's ID as both class and interface (IAttributeList likewise).
    virtual tresult VST3_CALL createInstance(char* cid, char* iid, void** obj) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

protected:
    ~IHostApplication() = default;
};

class IPlugInterfaceSupport : public FUnknown {
public:
    virtual tresult VST3_CALL isPlugInterfaceSupported(const char* iid) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);

protected:
    ~IPlugInterfaceSupport() = default;
};

}  // namespace vst3
