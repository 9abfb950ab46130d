// The built DLL in a folder too long for the plug-in's path: the built-in
// entry is left out with a message instead of overflowing its path field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/registration/plugin_entry.h"
#include "tests/adapter/registration/registry_reader.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/message_box_catcher.h"
#include "tests/support/dshow/test_process.h"

namespace {

using dshowtest::CaughtMessage;

// A copy of the DLL whose folder (with its final backslash) is 245
// characters long: the DLL's own path fits, the plug-in's would not.
class DeepCopy {
public:
    // Segments are appended until the folder is 244 characters long. Each segment is a backslash
    // plus min(100, 243 - size) letters, so the last one lands exactly on 244. From 40 characters:
    // +101 gives 141, +101 gives 242, then min(100, 1) = 1 adds 2, giving 244.
    DeepCopy() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        std::string folder = std::string(temp) + "ambrel-deep-" + std::to_string(GetCurrentProcessId());
        // Each level is recorded parent first, because CreateDirectoryA makes only one level per
        // call.
        folders.push_back(folder);
        while (folder.size() < 244) {
            size_t length = std::min<size_t>(100, 243 - folder.size());
            folder.append(1, '\\').append(length, 'd');
            folders.push_back(folder);
        }
        for (const std::string& f : folders) CreateDirectoryA(f.c_str(), nullptr);
        path = folder + "\\Ambrel.ax";
        CopyFileA(dshowtest::AmbrelLibrary::Path().c_str(), path.c_str(), FALSE);
    }
    ~DeepCopy() {
        DeleteFileA(path.c_str());
        // Removal runs deepest first, since a folder must be empty before it can be removed.
        for (auto f = folders.rbegin(); f != folders.rend(); ++f) RemoveDirectoryA(f->c_str());
    }
    std::vector<std::string> folders;
    std::string path;
};

TEST(DeepFolder, LeavesTheBuiltInEntryOutAndSaysSoWhenRegisteringAndWhenAskedForAClass) {
    dshowtest::ArmWatchdog(60);
    dshowtest::ComScope com;
    DeepCopy copy;
    // The 244-character folder plus the 10 characters of "\\Ambrel.ax" gives 254.
    ASSERT_EQ(254u, copy.path.size());
    HMODULE module = LoadLibraryA(copy.path.c_str());
    ASSERT_NE(nullptr, module);
    // The exports are fetched by name from this copy, so the deep copy answers rather than the
    // suite's usual library.
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    auto get = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    dshowtest::MessageBoxCatcher messages;

    EXPECT_EQ(S_OK, reg());
    void* factory = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(ambrel::kBuiltInFilterClassId, IID_IClassFactory, &factory));
    // The first two boxes come from DllRegisterServer and the last two from DllGetClassObject on
    // the now empty list. The same proxy-then-not-registered order appears in the empty-list test
    // below.
    const std::vector<CaughtMessage> expected = {
        {"Ostrander 3.0 Error",
         "The adapter's folder path is too long for the plug-in's path. The plug-in entry is left out."},
        {"Ostrander 3.0 Error", "Couldn't find configuration data. Registration aborting."},
        {"DX Proxy Error", "Zandrel DX proxy: couldn't find .ini, or .ini empty. Unable to continue load."},
        {"Ostrander 3.0 Error", "An object was requested that is not registered."},
    };
    EXPECT_EQ(expected, messages.Messages());
    const std::string inproc = registrytest::ClassKey(ambrel::kBuiltInFilterClassId) + "\\InprocServer32";
    // value_or("") makes a missing key pass as well; only a key pointing at the deep copy fails.
    EXPECT_NE(copy.path, registrytest::ReadString(HKEY_CLASSES_ROOT, inproc).value_or(""));
    FreeLibrary(module);
}

}  // namespace
