// Loads a VST 2 plug-in module the way hosts do (dlopen on Linux, LoadLibrary
// on Windows) and resolves its entry point.
#pragma once

#include <string>

#include "vst2/vst2.h"

namespace hostkit {

class PluginLibrary {
public:
    PluginLibrary() = default;
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // The entry point under the first of the names that is exported, or null.
    vst2::PluginEntryProc entryPoint(std::initializer_list<const char*> names = {"VSTPluginMain", "main"}) const;
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace hostkit
