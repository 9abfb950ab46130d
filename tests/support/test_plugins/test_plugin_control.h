// Test-side access to the project's test plug-ins: their paths, and for the
// logging ones the extra C interface (configuration, call log, host calls).
// The control keeps its own handle on the library, so the log outlives the
// host's Unload.
#pragma once

#include <string>
#include <vector>

#include "hostkit/plugin_library.h"
#include "tests/support/test_plugins/test_plugin_api.h"

namespace test_plugins {

// A file path as the platform's loader takes it (under wine the build tree is
// drive Z:).
std::string LoaderPath(const std::string& path);

// kind: logging, main_only, accumulating, chunks, no_entry, null_effect,
// no_dispatcher, bad_magic, faulting, abandoned, init_fault (Windows). A path
// the platform's loader accepts.
std::string PluginPath(const std::string& kind);

// Whether the library at `path` is mapped into this process now.
bool ModuleIsMapped(const std::string& path);

class TestPlugin {
public:
    explicit TestPlugin(const std::string& kind);

    const std::string& Path() const { return path_; }
    void Configure(const Config& config) const { configure_(&config); }
    std::vector<Call> Calls() const;
    // Only the dispatcher opcodes, in order.
    std::vector<vst2::Int32> Opcodes() const;
    void ClearCalls() const { clear_(); }
    // While held, the plug-in's processReplacing waits before processing.
    void HoldProcessing(bool hold) const { hold_(hold); }
    bool Processing() const { return processing_(); }
    // Instances made and not closed yet.
    int LiveInstances() const { return live_(); }
    vst2::IntPtr CallHost(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f) const {
        return callHost_(opcode, index, value, ptr, opt);
    }

private:
    std::string path_;
    hostkit::PluginLibrary library_;
    ConfigureProc configure_;
    CallCountProc count_;
    CallsProc calls_;
    ClearCallsProc clear_;
    CallHostProc callHost_;
    HoldProcessingProc hold_;
    ProcessingProc processing_;
    LiveInstancesProc live_;
};

}  // namespace test_plugins
