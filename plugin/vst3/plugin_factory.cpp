/*
 * Serves the module's two classes from the static kClasses table. Class-info queries find their
 * entry by index through entryAt and fill the host's structure from it; createInstance finds its
 * entry by class ID and builds the object. Version-1 info gets the ID, cardinality, category and
 * name, and the version-2 and Unicode forms add flags, subcategories, vendor and versions through
 * one template. The factory is one constinit object whose reference count never deletes it.
 */
#include "plugin/vst3/plugin_factory.h"

#include <algorithm>

#include "plugin/vst3/corvane_controller.h"
#include "plugin/vst3/corvane_processor.h"
#include "plugin/vst3/module_facts.h"
#include "plugin/vst3/text16.h"

namespace corvane::vst3 {

namespace {

struct ClassEntry {
    const Tuid& cid;
    const char* category;
    const char* name;
    uint32 flags;
    const char* subCategories;
    // createInstance treats the result as holding one reference, which it drops once
    // queryInterface has run.
    FUnknown* (*create)();
};

// The two halves talk only through the host (their connection points and
// the processor's state), so a host may run them apart.
const ClassEntry kClasses[] = {
    {kProcessorClassId, kVstAudioEffectClass, kProcessorName, kDistributable, kSubCategories,
     &newObject<CorvaneProcessor, IComponent>},
    {kControllerClassId, kVstComponentControllerClass, kControllerName, 0, "",
     &newObject<CorvaneController, IEditController>},
};
constexpr int32 kClassCount = static_cast<int32>(std::size(kClasses));

// Indices outside 0..kClassCount−1 give null, which callers answer with kInvalidArgument.
const ClassEntry* entryAt(int32 index) { return index >= 0 && index < kClassCount ? &kClasses[index] : nullptr; }

template <typename Info>
void fillCommon(const ClassEntry& entry, Info& info) {
    // The class ID's 16 bytes are copied as they are.
    std::copy_n(entry.cid.bytes, 16, info.cid);
    info.cardinality = kManyInstances;
    copyText(entry.category, info.category);
    copyText(entry.name, info.name);
}

// One template serves both PClassInfo2 and PClassInfoW, relying on copyText accepting each
// structure's text fields.
template <typename Info>
void fillVersion2(const ClassEntry& entry, Info& info) {
    fillCommon(entry, info);
    info.classFlags = entry.flags;
    copyText(entry.subCategories, info.subCategories);
    copyText(kVendor, info.vendor);
    copyText(kVersion, info.version);
    copyText(kSdkVersion, info.sdkVersion);
}

// constinit builds the factory at compile time, so it exists before the first GetPluginFactory
// call.
constinit PluginFactory factory;

}  // namespace

IPluginFactory* moduleFactory() {
    // The added reference is the caller's; the count never frees the static object.
    factory.addRef();
    return &factory;
}

tresult PluginFactory::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IPluginFactory3, IPluginFactory2, IPluginFactory>(this, iid, obj);
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
    if (!info) return kInvalidArgument;
    *info = PFactoryInfo{};
    copyText(kVendor, info->vendor);
    copyText(kVendorUrl, info->url);
    copyText(kVendorEmail, info->email);
    // kUnicode tells the host that getClassInfoUnicode answers.
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

int32 PluginFactory::countClasses() { return kClassCount; }

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = PClassInfo{};
    fillCommon(*entry, *info);
    return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = PClassInfo2{};
    fillVersion2(*entry, *info);
    return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info) return kInvalidArgument;
    *info = PClassInfoW{};
    fillVersion2(*entry, *info);
    return kResultOk;
}

tresult PluginFactory::createInstance(const char* cid, const char* iid, void** obj) {
    // *obj is cleared first, so every failing path leaves the caller's pointer null.
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    for (const ClassEntry& entry : kClasses) {
        // The first entry whose ID matches is used; an unknown class ID falls through to
        // kNoInterface.
        if (!entry.cid.matches(cid)) continue;
        FUnknown* object = entry.create();
        if (!object) return kOutOfMemory;
        const tresult result = object->queryInterface(iid, obj);
        // The creation reference is given up here. On success the object lives on through the
        // reference queryInterface gave the caller.
        object->release();
        return result;
    }
    return kNoInterface;
}

}  // namespace corvane::vst3
