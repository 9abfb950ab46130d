// The module's factory: the classes it exports and how a host creates them.
// The records use the compiler's natural layout (no packing pragma).
#pragma once

#include <cstddef>

#include "vst3/base.h"

namespace vst3 {

// The three char arrays take 64 + 256 + 128 = 448 bytes, which puts flags at 448 and makes 452
// bytes.
struct PFactoryInfo {
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };
    static constexpr int kNameSize = 64, kURLSize = 256, kEmailSize = 128;

    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};

// The largest int32, used as a cardinality when a class allows any number of instances.
inline constexpr int32 kManyInstances = 0x7FFFFFFF;
inline constexpr int kCategorySize = 32, kClassNameSize = 64;
inline constexpr int kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128;

// cid holds 16 bytes in Tuid order that createInstance takes back. cardinality at 16, category at
// 20 and a 64-byte name at 52 give 116 bytes.
struct PClassInfo {
    char cid[16];
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kClassNameSize];
};

// Starts with PClassInfo's four fields at the same offsets, so classFlags follows at 116.
struct PClassInfo2 {
    char cid[16];
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kClassNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

// Has the same opening fields, but name, vendor and both versions are UTF-16, doubling their
// bytes: name spans 52 to 180, and sdkVersion ends the record at 696.
struct PClassInfoW {
    char cid[16];
    int32 cardinality;
    char8 category[kCategorySize];
    char16 name[kClassNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char16 vendor[kVendorSize];
    char16 version[kVersionSize];
    char16 sdkVersion[kVersionSize];
};

// Class categories and the processor's class flags.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
// These are values for the category field of the class records.
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";
inline constexpr const char* kPluginCompatibilityClass = "Plugin Compatibility Class";
// These are bits for classFlags in PClassInfo2 and PClassInfoW.
enum ComponentFlags : uint32 { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

// countClasses bounds getClassInfo's index. createInstance takes a class's cid and an interface's
// kIid bytes and returns the object through obj.
class IPluginFactory : public FUnknown {
public:
    virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 VST3_CALL countClasses() = 0;
    virtual tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult VST3_CALL createInstance(const char* cid, const char* iid, void** obj) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

protected:
    ~IPluginFactory() = default;
};

// Each factory version extends the previous vtable, so a host asks for the newer one through
// queryInterface with its kIid.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    // Linux: the context answers IRunLoop.
    virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

protected:
    ~IPluginFactory3() = default;
};

// The module's one exported factory function (+1 reference for the caller).
using GetFactoryProc = IPluginFactory*(VST3_CALL*)();

// These asserts confirm that the natural layout gives the offsets hosts expect.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

}  // namespace vst3
