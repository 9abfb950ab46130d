// The module's exported functions: GetPluginFactory everywhere, and the
// ModuleEntry / ModuleExit pair that Linux hosts require around it (the
// module keeps nothing to set up or tear down).
#include "plugin/vst3/plugin_factory.h"

#ifdef _WIN32
// Exported undecorated through the module definition file.
extern "C" ::vst3::IPluginFactory* VST3_CALL GetPluginFactory();
::vst3::IPluginFactory* VST3_CALL GetPluginFactory() { return corvane::vst3::moduleFactory(); }
#else
#define CORVANE_VST3_EXPORT extern "C" __attribute__((visibility("default")))

CORVANE_VST3_EXPORT ::vst3::IPluginFactory* GetPluginFactory();
CORVANE_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
CORVANE_VST3_EXPORT bool ModuleExit();

::vst3::IPluginFactory* GetPluginFactory() { return corvane::vst3::moduleFactory(); }
bool ModuleEntry(void*) { return true; }
bool ModuleExit() { return true; }
#endif
