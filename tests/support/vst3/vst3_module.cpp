/*
 * Loads the module of the current platform from a VST 3 bundle, enters it, and reads its factory.
 * Any failing step records error_ and unloads, so loaded() is false and error() names the step
 * that failed. unload resets each handle it gives up, so the destructor can run it again after a
 * failed constructor.
 */
#include "tests/support/vst3/vst3_module.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>

#include <sys/utsname.h>
#endif

namespace vst3host {

using ::vst3::GetFactoryProc;

const char* corvaneBundlePath() {
    // An installed bundle instead of the build's, for the install test.
    const char* installed = std::getenv("CORVANE_VST3_BUNDLE");
    return installed ? installed : CORVANE_VST3_BUNDLE_PATH;
}

std::string moduleFileOf(const std::string& bundlePath) {
    // The module name is the last path component of the bundle path. On Windows the module file
    // keeps that name. On Linux the .vst3 suffix is replaced by .so and the directory comes from
    // uname: a bundle named Foo.vst3 on an x86_64 machine gives Contents/x86_64-linux/Foo.so.
    const std::size_t slash = bundlePath.find_last_of("/\\");
    const std::string name = bundlePath.substr(slash == std::string::npos ? 0 : slash + 1);
#ifdef _WIN32
    const char* architecture = sizeof(void*) == 8 ? "x86_64-win" : "x86-win";
    return bundlePath + "/Contents/" + architecture + "/" + name;
#else
    utsname machine{};
    uname(&machine);
    const std::string stem = name.substr(0, name.rfind(".vst3"));
    return bundlePath + "/Contents/" + machine.machine + "-linux/" + stem + ".so";
#endif
}

Vst3Module::Vst3Module(const std::string& bundlePath) {
    const std::string file = moduleFileOf(bundlePath);
#ifdef _WIN32
    // Each byte of the path becomes one wide character.
    library_ = reinterpret_cast<void*>(LoadLibraryW(std::wstring(file.begin(), file.end()).c_str()));
    if (!library_) {
        error_ = "cannot load " + file + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
#else
    library_ = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library_) {
        error_ = dlerror();
        return;
    }
    using EntryProc = bool (*)(void*);
    // ModuleExit is checked now so that unload can call it without looking it up again.
    const auto entry = reinterpret_cast<EntryProc>(symbol("ModuleEntry"));
    if (!entry || !symbol("ModuleExit")) {
        error_ = "no ModuleEntry or ModuleExit in " + file;
        unload();
        return;
    }
    // ModuleEntry receives the library handle.
    if (!entry(library_)) {
        error_ = "ModuleEntry failed";
        unload();
        return;
    }
    entered_ = true;
#endif
    const auto getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    factory_ = getFactory ? getFactory() : nullptr;
    if (!factory_) {
        error_ = "no factory from " + file;
        unload();
    }
}

Vst3Module::~Vst3Module() { unload(); }

void* Vst3Module::symbol(const char* name) const {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library_), name));
#else
    return dlsym(library_, name);
#endif
}

void Vst3Module::unload() {
    if (factory_) factory_->release();
    factory_ = nullptr;
    if (!library_) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(library_));
#else
    // ModuleExit is called only after a successful ModuleEntry and before dlclose.
    if (entered_) reinterpret_cast<bool (*)()>(symbol("ModuleExit"))();
    entered_ = false;
    dlclose(library_);
#endif
    library_ = nullptr;
}

}  // namespace vst3host
