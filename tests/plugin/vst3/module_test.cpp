// The bundle as hosts find and load it: its layout, the factory's classes,
// moduleinfo.json matching the factory (and listing the class IDs hosts
// derive from the VST 2 build as replaced), and a module that unloads.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/vst3/vst3_plugin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace corvane::vst3 {

namespace {

using namespace ::vst3;
using vst3host::narrow;

std::string fileText(const std::string& path) {
    // Binary mode keeps line endings exactly as stored, so the comparison with the built JSON text
    // is byte for byte.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string baseName(const std::string& path) {
    // Either separator counts. With neither, the whole path is kept, so "a/b\\Corvane.vst3" and
    // "Corvane.vst3" both give "Corvane.vst3".
    const std::size_t slash = path.find_last_of("/\\");
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The 32-digit text of an ID's bytes (the platform's byte order undone).
std::string idText(const char* bytes) {
    unsigned char b[16];
    std::memcpy(b, bytes, 16);
#ifdef _WIN32
    // The first three fields are swapped back from their little-endian storage. For example,
    // stored bytes 01 02 03 04 05 06 07 08 begin the text as 04030201 0605 0807.
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
#else
    const int order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#endif
    std::string text;
    // This holds two hex digits and the terminator.
    char digits[3];
    for (int i : order) {
        std::snprintf(digits, sizeof digits, "%02X", b[i]);
        text += digits;
    }
    return text;
}

// The hosts' rule for the class ID of a VST 3 plug-in that replaces a VST 2
// one: "VST", the unique ID, the first nine bytes of the lower-case name.
std::string successorId(vst2::Int32 uniqueId, std::string name) {
    char text[40];
    // 'V', 'S' and 'T' give the six digits 565354, followed by the unique ID in eight digits. For
    // example, ID 0x12345678 gives 5653541234567 8, fourteen digits in all, and the nine name
    // bytes below bring the total to 32.
    std::snprintf(text, sizeof text, "%06X%08X", ('V' << 16) | ('S' << 8) | 'T', static_cast<unsigned>(uniqueId));
    std::string id = text;
    for (std::size_t i = 0; i < 9; ++i) {
        // A name shorter than nine characters is padded with zero bytes, so "Ab" gives 6162
        // followed by seven 00 pairs.
        const unsigned char c = i < name.size() ? static_cast<unsigned char>(std::tolower(name[i])) : 0;
        std::snprintf(text, sizeof text, "%02X", c);
        id += text;
    }
    return id;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

class Vst3Module : public ::testing::Test {
protected:
    std::string bundle = vst3host::corvaneBundlePath();
};

TEST_F(Vst3Module, BundleHoldsTheModuleNamedAfterItAndModuleInfo) {
    EXPECT_EQ(baseName(bundle), "Corvane.vst3");
    const std::string module = vst3host::moduleFileOf(bundle);
#ifdef _WIN32
    EXPECT_EQ(module, bundle + (sizeof(void*) == 8 ? "/Contents/x86_64-win/" : "/Contents/x86-win/") + "Corvane.vst3");
#else
    EXPECT_EQ(module, bundle + "/Contents/x86_64-linux/Corvane.so");
#endif
    EXPECT_TRUE(std::ifstream(module).good()) << module;
    EXPECT_TRUE(std::ifstream(bundle + "/Contents/Resources/moduleinfo.json").good());
}

TEST_F(Vst3Module, FactoryAnswersEveryVersionOfItsClassInfoAlike) {
    vst3host::Vst3Module loaded(bundle);
    ASSERT_TRUE(loaded.loaded()) << loaded.error();
    IPluginFactory* factory = loaded.factory();
    void* obj = nullptr;
    // factory3 is a separate reference obtained by queryInterface and is released at the end of
    // the test.
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::kIid.bytes, &obj), kResultOk);
    auto* factory3 = static_cast<IPluginFactory3*>(obj);
    ASSERT_EQ(factory->countClasses(), 2);
    for (int32 i = 0; i < 2; ++i) {
        PClassInfo info{};
        PClassInfo2 info2{};
        PClassInfoW infoW{};
        ASSERT_EQ(factory->getClassInfo(i, &info), kResultOk);
        ASSERT_EQ(factory3->getClassInfo2(i, &info2), kResultOk);
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &infoW), kResultOk);
        // The three forms of class info must agree. narrow converts the UTF-16 fields so they can
        // be compared with the 8-bit ones.
        EXPECT_EQ(std::memcmp(info.cid, info2.cid, 16), 0);
        EXPECT_EQ(std::memcmp(info.cid, infoW.cid, 16), 0);
        EXPECT_STREQ(info.name, info2.name);
        EXPECT_EQ(narrow(infoW.name), info.name);
        EXPECT_EQ(narrow(infoW.vendor), info2.vendor);
        EXPECT_EQ(narrow(infoW.sdkVersion), info2.sdkVersion);
        EXPECT_EQ(info.cardinality, kManyInstances);
    }
    PClassInfo beyond{};
    // Index 2 is one past the last class.
    EXPECT_EQ(factory->getClassInfo(2, &beyond), kInvalidArgument);
    char unknown[16] = {1, 2, 3};
    // obj is set non-null first, so the check below proves that a failed creation clears the out
    // pointer.
    obj = &beyond;
    EXPECT_EQ(factory->createInstance(unknown, IComponent::kIid.bytes, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // Every call answers the one factory.
    const auto getFactory = reinterpret_cast<GetFactoryProc>(loaded.symbol("GetPluginFactory"));
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, factory);
    again->release();
    factory3->release();
}

// What the interface's module-info tool writes for this factory, in the
// bundle's own layout: the file must read exactly so.
TEST_F(Vst3Module, ModuleInfoIsWhatTheFactoryReports) {
    vst3host::Vst3Module loaded(bundle);
    ASSERT_TRUE(loaded.loaded()) << loaded.error();
    IPluginFactory* factory = loaded.factory();
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::kIid.bytes, &obj), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(obj);
    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    // The VST 2 build supplies the unique ID and the two names from which the old class IDs are
    // derived.
    hostkit::Host vst2;
    ASSERT_TRUE(vst2.load(corvaneModulePath())) << vst2.error();
    const vst2::Int32 uniqueId = vst2.effect()->uniqueID;
    std::string moduleName = baseName(corvaneModulePath());
    // Only the extension after the last dot is cut off.
    moduleName = moduleName.substr(0, moduleName.rfind('.'));

    std::vector<PClassInfo2> classes(static_cast<std::size_t>(factory->countClasses()));
    for (int32 i = 0; i < factory->countClasses(); ++i)
        factory2->getClassInfo2(i, &classes[static_cast<std::size_t>(i)]);
    // The first class's CID is the "New" entry of Compatibility, so it must be the audio effect.
    ASSERT_EQ(std::string(classes[0].category), kVstAudioEffectClass);
    // The expected text fixes key order, indentation and newlines, so any difference in whitespace
    // fails the comparison.
    std::string json = "{\n  \"Name\": \"Corvane\",\n  \"Version\": " + inQuotes(classes[0].version) +
                       ",\n  \"Factory Info\": {\n    \"Vendor\": " + inQuotes(info.vendor) +
                       ",\n    \"URL\": " + inQuotes(info.url) + ",\n    \"E-Mail\": " + inQuotes(info.email) +
                       ",\n    \"Flags\": {\n      \"Unicode\": true,\n      \"Classes Discardable\": false,\n"
                       "      \"Component Non Discardable\": false\n    }\n  },\n"
                       "  \"Compatibility\": [\n    {\n      \"New\": " +
                       inQuotes(idText(classes[0].cid)) + ",\n      \"Old\": [\n        " +
                       inQuotes(successorId(uniqueId, vst2.text(vst2::effGetEffectName))) + ",\n        " +
                       inQuotes(successorId(uniqueId, moduleName)) + "\n      ]\n    }\n  ],\n  \"Classes\": [\n";
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const PClassInfo2& c = classes[i];
        json += "    {\n      \"CID\": " + inQuotes(idText(c.cid)) + ",\n      \"Category\": " + inQuotes(c.category) +
                ",\n      \"Name\": " + inQuotes(c.name) + ",\n      \"Vendor\": " + inQuotes(c.vendor) +
                ",\n      \"Version\": " + inQuotes(c.version) + ",\n      \"SDKVersion\": " + inQuotes(c.sdkVersion) +
                ",\n";
        std::string sub = c.subCategories;
        if (!sub.empty()) {
            json += "      \"Sub Categories\": [\n";
            // Each '|'-separated part before the last gets a trailing comma. For example,
            // "Fx|Delay" gives "Fx", then "Delay" without a comma.
            for (std::size_t bar; (bar = sub.find('|')) != std::string::npos; sub = sub.substr(bar + 1))
                json += "        " + inQuotes(sub.substr(0, bar)) + ",\n";
            json += "        " + inQuotes(sub) + "\n      ],\n";
        }
        json += "      \"Class Flags\": " + std::to_string(c.classFlags) +
                ",\n      \"Cardinality\": " + std::to_string(c.cardinality) + "\n    }" +
                (i + 1 < classes.size() ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    EXPECT_EQ(fileText(bundle + "/Contents/Resources/moduleinfo.json"), json);
    factory2->release();
}

// Unloaded after ModuleExit and dlclose (FreeLibrary): nothing keeps it.
TEST_F(Vst3Module, UnloadsWhenTheHostLetsGo) {
    const std::string module = vst3host::moduleFileOf(bundle);
    {
        vst3host::Vst3Module loaded(bundle);
        ASSERT_TRUE(loaded.loaded()) << loaded.error();
        vst3host::Vst3Plugin plugin(loaded);
        plugin.start();
        float left[64] = {}, right[64] = {};
        float* channels[2] = {left, right};
        // One processed block means the module is unloaded after real use, not merely after
        // loading.
        plugin.process(channels, channels, 64);
    }
#ifdef _WIN32
    // GetModuleHandleW looks up an already loaded module without adding a reference. The widening
    // copies each byte as one character.
    EXPECT_EQ(GetModuleHandleW(std::wstring(module.begin(), module.end()).c_str()), nullptr);
#else
    // RTLD_NOLOAD returns a handle only if the library is still resident and never loads it. A
    // handle it returns is closed so that the check itself holds nothing.
    void* still = dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    if (still) dlclose(still);
#endif
}

}  // namespace

}  // namespace corvane::vst3
