// The entry records, registered names, the registry work and the guarded
// creation, run in-process on entry lists of the test's own.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "adapter/registration/class_server.h"
#include "adapter/registration/plugin_entry.h"
#include "adapter/registration/registry_keys.h"
#include "tests/adapter/registration/registry_reader.h"
#include "tests/support/dshow/message_box_catcher.h"
#include "tests/support/dshow/test_process.h"

namespace {

using dshowtest::CaughtMessage;
using namespace registrytest;

TEST(BuiltInEntry, LiesInTheAdaptersFolderUnlessThatFolderIsTooLongForThePluginPath) {
    struct Case {
        std::string modulePath;
        bool accepted;
        std::string pluginPath;
    };
    // "C:\\" is 3 characters, plus 236 letters, plus the final backslash, gives 240.
    const std::string folder240 = "C:\\" + std::string(236, 'f') + "\\";  // 240 characters
    const std::string folder241 = "C:\\" + std::string(237, 'f') + "\\";
    // With the 19-character plug-in file name, the 240-character folder gives a 259-character
    // plug-in path. The 241-character folder would give 260 and is refused.
    const Case cases[] = {
        {"C:\\Program Files\\Host\\Ambrel.ax", true, "C:\\Program Files\\Host\\Pellion Corvane.dll"},
        {"Ambrel.ax", true, "Pellion Corvane.dll"},
        {folder240 + "A.ax", true, folder240 + "Pellion Corvane.dll"},  // 259 characters
        {folder241 + "A.ax", false, ""},
    };
    for (const Case& c : cases) {
        // Traced by length, since the paths are too long to read in a failure report.
        SCOPED_TRACE(c.modulePath.size());
        ambrel::PluginEntry entry;
        // 0xCC fills every byte, so any field MakeBuiltInEntry leaves unwritten shows up as a
        // mismatch instead of passing on zeroed memory.
        std::memset(&entry, 0xCC, sizeof entry);
        EXPECT_EQ(c.accepted, ambrel::MakeBuiltInEntry(c.modulePath.c_str(), entry));
        // Nothing about the entry is checked once it is refused.
        if (!c.accepted) continue;
        EXPECT_EQ(c.pluginPath, entry.pluginPath);
        EXPECT_STREQ("Pellion Corvane", entry.displayName);
        EXPECT_EQ(ambrel::kBuiltInFilterClassId, entry.filterClassId);
        EXPECT_EQ(ambrel::kBuiltInPageClassId, entry.pageClassId);
        // The remaining fields are fixed values for the built-in entry.
        EXPECT_EQ(1, entry.registerEntry);
        EXPECT_EQ(863, entry.editorWidth);
        EXPECT_EQ(85, entry.editorHeight);
        EXPECT_EQ(0, entry.stereoOnly);
        EXPECT_EQ(0, entry.prefixNames);
        EXPECT_EQ(0, entry.fixedBlocks);
    }
}

TEST(RegisteredName, IsTheDisplayNameWithTheOptionalPrefixAndRoomForThePageSuffix) {
    struct Case {
        std::string displayName;
        int prefixNames;
        bool accepted;
        std::string name;
    };
    // 61 plain characters and 4 prefix characters plus 57 both give a 61-character name. Adding
    // the 2-character page suffix makes 63, plus a terminator fills the 64-byte buffer; one
    // character more is refused.
    const Case cases[] = {
        {"Pellion Corvane", 0, true, "Pellion Corvane"},
        {"Pellion Corvane", 1, true, "VST Pellion Corvane"},
        {std::string(61, 'n'), 0, true, std::string(61, 'n')},
        {std::string(62, 'n'), 0, false, ""},
        {std::string(57, 'n'), 1, true, "VST " + std::string(57, 'n')},
        {std::string(58, 'n'), 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayName.size());
        ambrel::PluginEntry entry{};
        std::strcpy(entry.displayName, c.displayName.c_str());
        entry.prefixNames = c.prefixNames;
        char name[64];
        // The 0x55 fill lets the loop below prove the whole tail after the name was zeroed, not
        // just terminated.
        std::memset(name, 0x55, sizeof name);
        EXPECT_EQ(c.accepted, ambrel::FormatRegisteredName(entry, name));
        if (!c.accepted) continue;
        EXPECT_EQ(c.name, std::string(name));
        for (size_t i = c.name.size(); i < sizeof name; ++i) ASSERT_EQ('\0', name[i]) << i;
    }
}

// A registry folder of the test's own under HKEY_CURRENT_USER.
class ScratchKey {
public:
    // The process id in the key name keeps concurrent test processes apart.
    ScratchKey() : path("Software\\AmbrelRegistrationTest-" + std::to_string(GetCurrentProcessId())) {}
    // RegDeleteTreeA removes the key with everything under it, even when the test failed halfway.
    ~ScratchKey() { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }
    // RegCreateKeyA creates any missing intermediate keys. The value written makes each key
    // non-empty, so the tree removal must cope with values too.
    void Create(const std::string& subkey) {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, (path + subkey).c_str(), &key));
        // The size of 2 covers the letter and its terminator.
        RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
        RegCloseKey(key);
    }
    // Returns null when the key cannot be opened.
    HKEY Open() {
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
        return key;
    }
    const std::string path;
};

TEST(RemoveKeyTree, RemovesAKeyWithAllItsSubkeysAndLeavesItsSiblings) {
    dshowtest::MessageBoxCatcher messages;
    ScratchKey scratch;
    scratch.Create("\\doomed\\a\\b\\c");
    scratch.Create("\\doomed\\a\\d");
    scratch.Create("\\doomed\\e");
    scratch.Create("\\kept");
    HKEY root = scratch.Open();
    // A nested tree of keys that carry values is removed in one call.
    EXPECT_TRUE(ambrel::RemoveKeyTree(root, "doomed"));
    // A key that is not there counts as removed.
    EXPECT_TRUE(ambrel::RemoveKeyTree(root, "never there"));
    // An empty subkey name is refused rather than treated as the root itself.
    EXPECT_FALSE(ambrel::RemoveKeyTree(root, ""));
    RegCloseKey(root);
    // Only the sibling survives, and the scratch root itself still exists.
    EXPECT_EQ(std::vector<std::string>{"kept"}, Names(HKEY_CURRENT_USER, scratch.path, false));
    EXPECT_TRUE(messages.Messages().empty());
}

// Entries with class identifiers of this test, so that nothing else the
// suite registers is touched.
ambrel::PluginEntry TestEntry(DWORD tag, const char* name, int registerEntry, int prefixNames) {
    ambrel::PluginEntry entry{};
    // The tag goes into the low bits of the first field, and the last byte tells filter (1) from
    // page (2).
    entry.filterClassId = {0x7e570000u | tag, 0x5a5a, 0x4a4a, {1, 2, 3, 4, 5, 6, 7, 1}};
    entry.pageClassId = {0x7e570000u | tag, 0x5a5a, 0x4a4a, {1, 2, 3, 4, 5, 6, 7, 2}};
    std::strcpy(entry.displayName, name);
    entry.registerEntry = registerEntry;
    entry.prefixNames = prefixNames;
    return entry;
}

TEST(RegisterEntries, WritesEveryEntryToRegisterAndUnregisterRemovesEveryEntry) {
    dshowtest::ArmWatchdog(60);
    dshowtest::ComScope com;
    dshowtest::MessageBoxCatcher messages;
    // The low 16 bits of the process id keep these class identifiers apart from other processes
    // running the suite.
    const DWORD tag = GetCurrentProcessId() & 0xFFFF;
    ambrel::PluginEntryList entries;
    entries.Append(TestEntry(tag, "Prefixed", 1, 1));
    entries.Append(TestEntry(tag + 1, "Unlisted", 0, 0));
    entries.Append(TestEntry(tag + 2, std::string(70, 'L').c_str(), 1, 0));
    // References are taken in the order the entries were appended.
    auto entry = entries.begin();
    const ambrel::PluginEntry& prefixed = *entry++;
    const ambrel::PluginEntry& unlisted = *entry++;
    const ambrel::PluginEntry& tooLong = *entry;
    const char* server = "C:\\nowhere\\Ambrel.ax";  // no server to create: the filter mapper step is skipped

    ambrel::RegisterEntries(entries, server);
    // The prefix applies to both names, and the page name gets the "_P" suffix.
    EXPECT_EQ("VST Prefixed", ReadString(HKEY_CLASSES_ROOT, ClassKey(prefixed.filterClassId)));
    EXPECT_EQ("VST Prefixed_P", ReadString(HKEY_CLASSES_ROOT, ClassKey(prefixed.pageClassId)));
    EXPECT_EQ(server, ReadString(HKEY_CLASSES_ROOT, ClassKey(prefixed.pageClassId) + "\\InprocServer32"));
    // An entry with registerEntry 0 is skipped entirely.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(unlisted.filterClassId)));
    // The 70-character name cannot be formatted, so neither key is written, and one message box
    // says why.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(tooLong.filterClassId)));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(tooLong.pageClassId)));
    const CaughtMessage nameTooLong{"Ostrander 3.0 Error",
                                    "The plug-in's name is too long to be registered. The plug-in entry is left out."};
    EXPECT_EQ(std::vector<CaughtMessage>{nameTooLong}, messages.Messages());

    // Unregistering ignores registerEntry: keys of an entry not registered here go too.
    ambrel::RegisterComServer(unlisted.filterClassId, "left over", server);
    // Every entry's filter and page keys are removed, whether or not it was registered.
    ambrel::UnregisterEntries(entries);
    for (const ambrel::PluginEntry& e : entries) {
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(e.filterClassId))) << e.displayName;
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(e.pageClassId))) << e.displayName;
    }
    // Unregistering adds no message box to the one from registering.
    EXPECT_EQ(1u, messages.Messages().size());
}

TEST(EmptyEntryList, ReportsWhenAClassIsAskedForAndWhenRegistering) {
    dshowtest::MessageBoxCatcher messages;
    ambrel::PluginEntryList none;
    void* object = reinterpret_cast<void*>(1);
    // An empty list refuses every class.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              ambrel::GetClassObject(none, ambrel::kBuiltInFilterClassId, IID_IClassFactory, &object));
    ambrel::RegisterEntries(none, "C:\\nowhere\\Ambrel.ax");
    // The proxy box and the not-registered box come from GetClassObject; the configuration box
    // comes from RegisterEntries.
    const std::vector<CaughtMessage> expected = {
        {"DX Proxy Error", "Zandrel DX proxy: couldn't find .ini, or .ini empty. Unable to continue load."},
        {"Ostrander 3.0 Error", "An object was requested that is not registered."},
        {"Ostrander 3.0 Error", "Couldn't find configuration data. Registration aborting."},
    };
    EXPECT_EQ(expected, messages.Messages());
}

}  // namespace
