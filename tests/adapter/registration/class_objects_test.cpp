// The built DLL's DllGetClassObject, class factories and DllCanUnloadNow,
// loaded into the test process; message boxes are caught and closed.
#include <ocidl.h>

#include <gtest/gtest.h>

#include "adapter/registration/plugin_entry.h"
#include "dshowbase/com_ptr.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/message_box_catcher.h"
#include "tests/support/dshow/test_process.h"

namespace {

using dshowbase::ComPtr;
using dshowtest::CaughtMessage;

// The caption and text the DLL shows when DllGetClassObject gets a class it has no entry for. The
// catcher's list is compared against it whole.
const CaughtMessage kNotRegistered{"Ostrander 3.0 Error", "An object was requested that is not registered."};
// A class identifier that no entry carries, used to drive the refusal path.
constexpr GUID kUnknownClass = {0x1b2c3d4e, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// Members are built in declaration order and destroyed in reverse. The COM scope therefore comes
// before the library and outlives it, and the message catcher is torn down first.
class ClassObjects : public ::testing::Test {
protected:
    void SetUp() override {
        dshowtest::ArmWatchdog(60);
        // A fatal assertion in SetUp stops the test body, so no test runs against a library that
        // failed to load.
        ASSERT_TRUE(ambrel_.Loaded());
    }
    dshowtest::ComScope com_;
    dshowtest::AmbrelLibrary ambrel_;
    dshowtest::MessageBoxCatcher messages_;
};

TEST_F(ClassObjects, AnswersTheFilterAndPageClassesAndRefusesOthersAsTheTableSays) {
    struct Case {
        const char* name;
        const GUID* classId;
        const IID* iid;
        HRESULT result;
        bool interfaceGiven;
    };
    const Case cases[] = {
        {"filter factory", &ambrel::kBuiltInFilterClassId, &IID_IClassFactory, S_OK, true},
        {"filter factory as IUnknown", &ambrel::kBuiltInFilterClassId, &IID_IUnknown, S_OK, true},
        {"page factory", &ambrel::kBuiltInPageClassId, &IID_IClassFactory, S_OK, true},
        {"filter factory without the interface", &ambrel::kBuiltInFilterClassId, &IID_IBaseFilter, E_NOINTERFACE,
         false},
        {"page factory without the interface", &ambrel::kBuiltInPageClassId, &IID_IPropertyPage, E_NOINTERFACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The out pointer starts as a non-null sentinel, so the check below proves the call wrote
        // null on failure rather than leaving it alone.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.result, ambrel_.GetClassObject(*c.classId, *c.iid, &object));
        // Success must hand back a non-null interface and every refusal must null it, per the COM
        // out-parameter rule.
        EXPECT_EQ(c.interfaceGiven, object != nullptr);
        // Release before asking CanUnloadNow, or the factory just obtained would still count as
        // alive.
        if (object) static_cast<IUnknown*>(object)->Release();
        // Checked after each case, refused ones included. A factory built and then refused for the
        // asked interface must already be gone.
        EXPECT_EQ(S_OK, ambrel_.CanUnloadNow()) << "no factory may stay behind";
    }
    // Interface refusals are silent: none of the five cases raises a message box.
    EXPECT_TRUE(messages_.Messages().empty());

    // Unlike the interface refusals above, the unknown-class path is pinned to leave the caller's
    // value 0x1234 in place instead of nulling it.
    void* untouched = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, ambrel_.GetClassObject(kUnknownClass, IID_IClassFactory, &untouched));
    EXPECT_EQ(reinterpret_cast<void*>(0x1234), untouched);
    // Exactly one box, the not-registered one, and only from the unknown class.
    EXPECT_EQ(std::vector<CaughtMessage>{kNotRegistered}, messages_.Messages());
}

TEST_F(ClassObjects, FactoryAnswersOnlyItsOwnInterfaces) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, factory.PutVoid()));
    ComPtr<IUnknown> identity;
    // A class factory answers IUnknown for its own identity.
    EXPECT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, identity.PutVoid()));
    ComPtr<IBaseFilter> none;
    EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IBaseFilter, none.PutVoid()));
    EXPECT_EQ(nullptr, none.Get());
    // A null out pointer gives E_POINTER rather than a write through null.
    EXPECT_EQ(E_POINTER, factory->QueryInterface(IID_IClassFactory, nullptr));
}

// CanUnloadNow gives S_OK when nothing from the DLL is alive and S_FALSE while a factory, filter
// or page still is.
TEST_F(ClassObjects, CanUnloadOnlyWhenNoFactoryFilterOrPageIsAlive) {
    EXPECT_EQ(S_OK, ambrel_.CanUnloadNow());
    ComPtr<IClassFactory> filterFactory, pageFactory;
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, filterFactory.PutVoid()));
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInPageClassId, IID_IClassFactory, pageFactory.PutVoid()));
    EXPECT_EQ(S_FALSE, ambrel_.CanUnloadNow());

    ComPtr<IBaseFilter> filter;
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(S_OK, filterFactory->CreateInstance(nullptr, IID_IBaseFilter, filter.PutVoid()));
    ASSERT_EQ(S_OK, pageFactory->CreateInstance(nullptr, IID_IPropertyPage, page.PutVoid()));
    // Both factories are dropped first, so the S_FALSE results that follow can only come from the
    // filter and the page they created.
    filterFactory.Reset();
    pageFactory.Reset();
    EXPECT_EQ(S_FALSE, ambrel_.CanUnloadNow()) << "filter and page";
    filter.Reset();
    EXPECT_EQ(S_FALSE, ambrel_.CanUnloadNow()) << "page alone";
    page.Reset();
    EXPECT_EQ(S_OK, ambrel_.CanUnloadNow());
}

TEST_F(ClassObjects, LockServerKeepsTheFactoryAliveUntilUnlocked) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, factory.PutVoid()));
    // The raw pointer outlives the ComPtr's reference. Calling LockServer(FALSE) through it after
    // Reset relies on the lock having kept the factory itself alive.
    IClassFactory* raw = factory.Get();
    ASSERT_EQ(S_OK, raw->LockServer(TRUE));
    factory.Reset();
    // The factory's last ComPtr reference is gone, yet the lock alone still keeps the module busy.
    EXPECT_EQ(S_FALSE, ambrel_.CanUnloadNow());
    EXPECT_EQ(S_OK, raw->LockServer(FALSE));
    EXPECT_EQ(S_OK, ambrel_.CanUnloadNow());
}

TEST_F(ClassObjects, CreateInstanceRefusesAnInterfaceTheObjectLacksWithoutLeavingItBehind) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, factory.PutVoid()));
    void* object = reinterpret_cast<void*>(1);
    // The filter factory builds a filter, which has no property-page interface, so the query on
    // the new object fails.
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IPropertyPage, &object));
    EXPECT_EQ(nullptr, object);
    factory.Reset();
    // The object created inside CreateInstance and then refused must have been destroyed, or this
    // would report S_FALSE.
    EXPECT_EQ(S_OK, ambrel_.CanUnloadNow());
}

// An outer object holding the filter's non-delegating IUnknown.
class Outer final : public IUnknown {
public:
    // The outer's own IUnknown is answered by itself to keep COM identity. Every other interface
    // is delegated to the inner non-delegating IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    // Only counts and never deletes, because the object lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // Starts at 1 for the stack reference the test itself holds.
    ULONG refs = 1;
    // Filled by the aggregating CreateInstance; holds the one reference to the inner object.
    IUnknown* inner = nullptr;
};

TEST_F(ClassObjects, FilterCanBeAggregated) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, ambrel_.GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, factory.PutVoid()));
    Outer outer;
    void* refused = reinterpret_cast<void*>(1);
    // Under aggregation only IID_IUnknown may be requested. Any other interface gives
    // CLASS_E_NOAGGREGATION and a nulled pointer.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IID_IBaseFilter, &refused));
    EXPECT_EQ(nullptr, refused);
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)));

    IBaseFilter* filter = nullptr;
    ASSERT_EQ(S_OK, outer.QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)));
    // The interface handed out by the inner object forwards AddRef to the outer, so refs goes from
    // 1 to 2.
    EXPECT_EQ(2u, outer.refs) << "the inner interface's reference belongs to the outer object";
    IUnknown* identity = nullptr;
    // The filter's QueryInterface delegates to the outer, which adds one more reference (3).
    // Releasing identity and filter below forwards both releases, bringing the count back to 1.
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(&outer), identity);
    identity->Release();
    filter->Release();
    EXPECT_EQ(1u, outer.refs);

    // The inner filter and the factory are both still alive here.
    EXPECT_EQ(S_FALSE, ambrel_.CanUnloadNow());
    outer.inner->Release();
    factory.Reset();
    EXPECT_EQ(S_OK, ambrel_.CanUnloadNow());
}

TEST_F(ClassObjects, FilterRefusesMapperRegistrationOutsideTheModulesOwnRegistration) {
    ComPtr<IBaseFilter> filter;
    // The filter comes from the library's helper, not from a factory.
    ASSERT_EQ(S_OK, ambrel_.CreateFilter(filter.Put()));
    ComPtr<IAMovieSetup> setup;
    ASSERT_EQ(S_OK, filter->QueryInterface(IID_IAMovieSetup, setup.PutVoid()));
    // Register fails when called on a filter created outside the DLL's own registration.
    EXPECT_TRUE(FAILED(setup->Register())) << "the setup record is filled in only while registering";
}

TEST_F(ClassObjects, PanelWindowClassExistsWhileTheModuleIsLoaded) {
    WNDCLASSA panel{};
    // The window class is registered under the DLL's module handle, so the lookup must name that
    // module.
    ASSERT_TRUE(GetClassInfoA(ambrel_.Module(), "PanelClass", &panel));
    // Only double-click messages are asked for, with no class cursor and no background brush.
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), panel.style);
    EXPECT_EQ(nullptr, panel.hCursor);
    EXPECT_EQ(nullptr, panel.hbrBackground);
    // The handle is kept because the module is looked up again after it is unloaded.
    HINSTANCE module = ambrel_.Module();
    ambrel_.Unload();
    // Unloading the DLL must also unregister the window class.
    EXPECT_FALSE(GetClassInfoA(module, "PanelClass", &panel)) << "an unloaded module leaves no class behind";
}

}  // namespace
