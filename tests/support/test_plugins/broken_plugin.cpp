// Test plug-ins that fail at their entry point, one failure per build
// (TEST_PLUGIN_BROKEN_*): a null effect, an effect without dispatcher, a bad
// magic, or a fault inside the entry point itself.
#include "tests/support/test_plugins/fault_now.h"
#include "tests/support/test_plugins/plugin_entry.h"

using namespace vst2;

namespace {

[[maybe_unused]] IntPtr VST2_CALL Dispatcher(AEffect*, Int32, Int32, IntPtr, void*, float) { return 0; }

[[maybe_unused]] AEffect effect{};

}  // namespace

vst2::AEffect* VST2_CALL PluginEntry(audioMasterCallback) {
#if defined(TEST_PLUGIN_BROKEN_NULL)
    return nullptr;
#elif defined(TEST_PLUGIN_BROKEN_NO_DISPATCHER)
    effect.magic = kEffectMagic;
    return &effect;
#elif defined(TEST_PLUGIN_BROKEN_MAGIC)
    effect.magic = fourCharCode("VstQ");
    effect.dispatcher = Dispatcher;
    return &effect;
#elif defined(TEST_PLUGIN_BROKEN_FAULT)
    test_plugins::FaultNow();
    effect.dispatcher = Dispatcher;
    return &effect;
#else
#error "choose the failure with TEST_PLUGIN_BROKEN_*"
#endif
}
