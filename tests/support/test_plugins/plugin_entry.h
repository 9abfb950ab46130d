// Declares a test plug-in's entry point under the exported name the build
// gives it (TEST_PLUGIN_ENTRY: "main" or "Main"), and what the logging
// plug-in exports besides (test_plugin_api.h). Windows exports them through
// the module's .def file.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/test_plugins/test_plugin_api.h"
#include "vst2/vst2.h"

#ifdef _WIN32
#define TEST_PLUGIN_EXPORT extern "C"
extern "C" vst2::AEffect* VST2_CALL PluginEntry(vst2::audioMasterCallback host);
// Only the plug-in whose initialisation faults has its own.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
#else
#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
TEST_PLUGIN_EXPORT vst2::AEffect* PluginEntry(vst2::audioMasterCallback host) __asm__(TEST_PLUGIN_ENTRY);
#endif

TEST_PLUGIN_EXPORT void TestPluginConfigure(const test_plugins::Config* config);
TEST_PLUGIN_EXPORT vst2::Int32 TestPluginCallCount();
TEST_PLUGIN_EXPORT const test_plugins::Call* TestPluginCalls();
TEST_PLUGIN_EXPORT void TestPluginClearCalls();
TEST_PLUGIN_EXPORT void TestPluginHoldProcessing(bool hold);
TEST_PLUGIN_EXPORT bool TestPluginProcessing();
TEST_PLUGIN_EXPORT vst2::Int32 TestPluginLiveInstances();
TEST_PLUGIN_EXPORT vst2::IntPtr TestPluginCallHost(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr,
                                                   float opt);
