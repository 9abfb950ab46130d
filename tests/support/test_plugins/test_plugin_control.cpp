/*
 * Locates the test plug-in libraries and wraps one loaded test plug-in for the tests. TestPlugin
 * builds the library's path and loads it through hostkit::PluginLibrary. Its constructor resolves
 * every exported control function, throwing if one is missing. It then resets the plug-in's next
 * configuration, call log and processing hold, since that state lives in the library's globals.
 * Calls copies the log, and Opcodes filters that copy down to dispatcher opcodes.
 */
#include "tests/support/test_plugins/test_plugin_control.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace test_plugins {

std::string LoaderPath(const std::string& path) {
#ifdef _WIN32
    // An absolute slash path gets the drive "Z:" and backslashes, so "/tmp/a.dll" becomes
    // "Z:\tmp\a.dll".
    std::string windows = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
#else
    return path;
#endif
}

std::string PluginPath(const std::string& kind) {
    return LoaderPath(std::string(TEST_PLUGIN_DIR) + "/" + kind + TEST_PLUGIN_SUFFIX);
}

bool ModuleIsMapped(const std::string& path) {
#ifdef _WIN32
    return GetModuleHandleA(path.c_str()) != nullptr;
#else
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is already loaded and never
    // loads it; the extra reference is released at once.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
#endif
}

namespace {

template <typename Proc>
Proc Resolve(const hostkit::PluginLibrary& library, const char* name) {
    auto proc = reinterpret_cast<Proc>(library.symbol(name));
    if (!proc) throw std::runtime_error(std::string("test plug-in without ") + name);
    return proc;
}

}  // namespace

TestPlugin::TestPlugin(const std::string& kind)
    : path_(PluginPath(kind)),
      library_(path_),
      configure_(Resolve<ConfigureProc>(library_, "TestPluginConfigure")),
      count_(Resolve<CallCountProc>(library_, "TestPluginCallCount")),
      calls_(Resolve<CallsProc>(library_, "TestPluginCalls")),
      clear_(Resolve<ClearCallsProc>(library_, "TestPluginClearCalls")),
      callHost_(Resolve<CallHostProc>(library_, "TestPluginCallHost")),
      hold_(Resolve<HoldProcessingProc>(library_, "TestPluginHoldProcessing")),
      processing_(Resolve<ProcessingProc>(library_, "TestPluginProcessing")),
      live_(Resolve<LiveInstancesProc>(library_, "TestPluginLiveInstances")) {
    configure_(nullptr);
    clear_();
    hold_(false);
}

// Returns a snapshot of the first count_() entries of the log; calls made later are not included.
std::vector<Call> TestPlugin::Calls() const { return {calls_(), calls_() + count_()}; }

std::vector<vst2::Int32> TestPlugin::Opcodes() const {
    std::vector<vst2::Int32> opcodes;
    for (const Call& call : Calls())
        if (call.kind == CallKind::dispatch) opcodes.push_back(call.opcode);
    return opcodes;
}

}  // namespace test_plugins
