// The module's one factory: two classes, the processor and its controller.
// It lives as long as the module (its reference count only counts), so that
// every GetPluginFactory call answers the same object. Any thread.
#pragma once

#include "plugin/vst3/interface_names.h"

namespace corvane::vst3 {

class PluginFactory final : public IPluginFactory3 {
public:
    constexpr PluginFactory() = default;

    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    uint32 VST3_CALL addRef() override { return refs_.add(); }
    uint32 VST3_CALL release() override { return refs_.drop(); }

    tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override;
    int32 VST3_CALL countClasses() override;
    tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) override;
    tresult VST3_CALL createInstance(const char* cid, const char* iid, void** obj) override;
    tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    // The host's context is not needed (no editor yet, no timers).
    tresult VST3_CALL setHostContext(FUnknown*) override { return kResultOk; }

private:
    RefCount refs_;
};

// The module's factory, with one more reference for the caller.
IPluginFactory* moduleFactory();

}  // namespace corvane::vst3
