// Each of the plug-in's Linux modules leaves the process when a host closes
// it: after dlclose the loader no longer has it (a module with a GNU-unique
// symbol would stay mapped until the process ends).
#include <dlfcn.h>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> modules() {
    std::vector<std::string> paths;
    std::istringstream list(CORVANE_MODULES);
    for (std::string path; std::getline(list, path, '|');) paths.push_back(path);
    return paths;
}

TEST(ModuleUnload, EveryModuleIsGoneAfterDlclose) {
    for (const std::string& path : modules()) {
        SCOPED_TRACE(path);
        ASSERT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        ASSERT_EQ(dlclose(module), 0) << dlerror();
        void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "still mapped after dlclose";
        if (still) dlclose(still);
    }
}

}  // namespace
