// Declares a test plug-in's entry point under the exported name the build
// gives it (TEST_PLUGIN_ENTRY: "main" or "Main"). Windows exports it through
// the module's .def file.
#pragma once

#include "vst2/vst2.h"

#ifdef _WIN32
#define TEST_PLUGIN_EXPORT extern "C"
extern "C" vst2::AEffect* VST2_CALL PluginEntry(vst2::audioMasterCallback host);
#else
#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
TEST_PLUGIN_EXPORT vst2::AEffect* PluginEntry(vst2::audioMasterCallback host) __asm__(TEST_PLUGIN_ENTRY);
#endif
