// regsvr32 on a copy of the built DLL in a folder without the plug-in: the
// COM keys of the filter and its page, the filter mapper's record, and their
// removal by regsvr32 /u.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "adapter/registration/plugin_entry.h"
#include "dshowbase/com_ptr.h"
#include "dshowbase/dshow_types.h"
#include "tests/adapter/registration/registry_reader.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/test_process.h"

namespace {

using dshowbase::ComPtr;
using namespace registrytest;

// Runs regsvr32 silently; its exit code, or -1 when it did not finish.
int RunRegsvr32(const std::string& arguments) {
    // /s suppresses regsvr32's dialogs, so the exit code is the only result.
    std::string command = "regsvr32.exe /s " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may modify the command line, so it gets the string's writable buffer.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return -1;
    }
    DWORD code = static_cast<DWORD>(-1);
    // If the process does not end within 40 seconds, code stays -1.
    if (WaitForSingleObject(process.hProcess, 40000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}

// A folder of its own holding only a copy of the DLL.
class LonelyCopy {
public:
    LonelyCopy() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "ambrel-regsvr32-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        path = folder + "\\Ambrel.ax";
        CopyFileA(dshowtest::AmbrelLibrary::Path().c_str(), path.c_str(), FALSE);
    }
    ~LonelyCopy() {
        DeleteFileA(path.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder;
    std::string path;
};

std::string InstanceKey(const GUID& filter) {
    // The filter mapper's records of the legacy filter category.
    return ClassKey(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + ClassKey(filter).substr(6);
}

// Returns true only if the mapper lists the built-in filter among filters of at least this merit
// with an audio input pin and an audio output pin.
bool MapperFindsAudioFilter(DWORD merit) {
    ComPtr<IFilterMapper2> mapper;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                mapper.PutVoid()))) {
        return false;
    }
    // Major type audio paired with GUID_NULL as the subtype, which matches any subtype.
    const GUID audio[2] = {MEDIATYPE_Audio, GUID_NULL};
    ComPtr<IEnumMoniker> found;
    if (FAILED(mapper->EnumMatchingFilters(found.Put(), 0, FALSE, merit, TRUE, 1, audio, nullptr, nullptr, FALSE, TRUE,
                                           1, audio, nullptr, nullptr)) ||
        !found) {
        return false;
    }
    IMoniker* moniker = nullptr;
    while (found->Next(1, &moniker, nullptr) == S_OK) {
        ComPtr<IMoniker> held(moniker);
        moniker->Release();
        ComPtr<IPropertyBag> bag;
        if (FAILED(held->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid()))) continue;
        VARIANT value;
        VariantInit(&value);
        // Each filter record carries its class identifier as a string under "CLSID".
        if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR) {
            CLSID id;
            bool ours = SUCCEEDED(CLSIDFromString(value.bstrVal, &id)) && id == ambrel::kBuiltInFilterClassId;
            VariantClear(&value);
            if (ours) return true;
        }
    }
    return false;
}

TEST(Regsvr32, WritesTheServerKeysAndTheMapperRecordWithoutThePluginAndUnregisterRemovesThem) {
    dshowtest::ArmWatchdog(120);
    dshowtest::ComScope com;
    LonelyCopy copy;
    // The plug-in must be absent, so registration runs without it.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((copy.folder + "\\Pellion Corvane.dll").c_str()));
    const std::string filterKey = ClassKey(ambrel::kBuiltInFilterClassId);
    const std::string pageKey = ClassKey(ambrel::kBuiltInPageClassId);
    const std::string mapperKey = InstanceKey(ambrel::kBuiltInFilterClassId);

    // Exit code 0 means regsvr32 reported success.
    ASSERT_EQ(0, RunRegsvr32("\"" + copy.path + "\""));

    const struct {
        const std::string& key;
        const char* name;
    } servers[] = {{filterKey, "Pellion Corvane"}, {pageKey, "Pellion Corvane_P"}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server.key);
        EXPECT_EQ(server.name, ReadString(HKEY_CLASSES_ROOT, server.key));
        // Each server key has exactly one subkey.
        EXPECT_EQ(std::vector<std::string>{"InprocServer32"}, Names(HKEY_CLASSES_ROOT, server.key, false));
        const std::string inproc = server.key + "\\InprocServer32";
        std::vector<std::string> values = Names(HKEY_CLASSES_ROOT, inproc, true);
        std::sort(values.begin(), values.end());
        // Exactly two values: the unnamed default holding the path, and ThreadingModel.
        EXPECT_EQ((std::vector<std::string>{"", "ThreadingModel"}), values);
        EXPECT_EQ(copy.path, ReadString(HKEY_CLASSES_ROOT, inproc));
        EXPECT_EQ("Both", ReadString(HKEY_CLASSES_ROOT, inproc, "ThreadingModel"));
    }

    EXPECT_EQ("Pellion Corvane", ReadString(HKEY_CLASSES_ROOT, mapperKey, "FriendlyName"));
    std::vector<BYTE> filterData = ReadBinary(HKEY_CLASSES_ROOT, mapperKey, "FilterData");
    ASSERT_GE(filterData.size(), 12u);
    DWORD merit, pins;
    // The merit is read from bytes 4 to 7 of the record and the pin count from bytes 8 to 11.
    std::memcpy(&merit, &filterData[4], 4);
    std::memcpy(&pins, &filterData[8], 4);
    EXPECT_EQ(static_cast<DWORD>(MERIT_DO_NOT_USE), merit);
    EXPECT_EQ(2u, pins);
    // The merit is exactly MERIT_DO_NOT_USE: found at that floor, but not at one above it.
    EXPECT_TRUE(MapperFindsAudioFilter(MERIT_DO_NOT_USE));
    EXPECT_FALSE(MapperFindsAudioFilter(MERIT_DO_NOT_USE + 1));

    // Unregistering must remove both server keys and the mapper record.
    ASSERT_EQ(0, RunRegsvr32("/u \"" + copy.path + "\""));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, filterKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, pageKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, mapperKey));
    EXPECT_FALSE(MapperFindsAudioFilter(MERIT_DO_NOT_USE));
}

}  // namespace
