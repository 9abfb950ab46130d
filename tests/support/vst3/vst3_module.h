// A VST 3 bundle loaded as hosts load it: the module of this platform inside
// <bundle>/Contents/<architecture>/, entered (Linux: ModuleEntry with the
// library handle) before its factory is asked for, and left (factory
// released, ModuleExit, library unloaded) in the reverse order.
#pragma once

#include <string>

#include "vst3/factory.h"

namespace vst3host {

// The built Corvane.vst3 (a path wine reaches on Windows), or the one that
// CORVANE_VST3_BUNDLE names.
const char* corvaneBundlePath();
// The module file a host loads from a bundle.
std::string moduleFileOf(const std::string& bundlePath);

class Vst3Module {
public:
    explicit Vst3Module(const std::string& bundlePath);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    bool loaded() const { return factory_ != nullptr; }
    const std::string& error() const { return error_; }
    // Borrowed: the module holds one reference until it is unloaded.
    ::vst3::IPluginFactory* factory() const { return factory_; }
    // An exported symbol of the module, or null.
    void* symbol(const char* name) const;

private:
    void unload();

    void* library_ = nullptr;
    bool entered_ = false;
    ::vst3::IPluginFactory* factory_ = nullptr;
    std::string error_;
};

}  // namespace vst3host
