// CUnknown: identity and lifetime stand-alone, and aggregation by an outer
// object that reaches the inner object through its non-delegating IUnknown.
#include "dshowbase/unknown.h"

#include <objidl.h>

#include <gtest/gtest.h>

#include "dshowbase/com_ptr.h"

namespace {

using dshowbase::ComPtr;

// destroyed_ refers to a flag owned by the test, so deletion can be seen after the object is gone.
class Inner final : public dshowbase::CUnknown, public IPersist {
public:
    Inner(IUnknown* outer, bool& destroyed) : CUnknown("Inner", outer), destroyed_(destroyed) {}
    ~Inner() override { destroyed_ = true; }
    DSHOWBASE_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override {
        // A null out pointer falls through to the base class, which the stand-alone test expects
        // to answer E_POINTER.
        if (object && iid == IID_IPersist) return dshowbase::GetInterface(static_cast<IPersist*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = GUID_NULL;
        return S_OK;
    }

private:
    bool& destroyed_;
};

// An outer object that exposes the inner object's IPersist as its own.
class Outer final : public IUnknown {
public:
    // Inner is given this as its outer object; the non-delegating IUnknown kept in inner is the
    // reference that the destructor releases, deleting Inner.
    explicit Outer(bool& innerDestroyed) {
        auto* created = new Inner(this, innerDestroyed);
        created->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&inner));
    }
    ~Outer() { inner->Release(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        // IPersist is answered by the inner object; its AddRef goes to this outer object, as the
        // count of 2 in the test shows.
        if (iid == IID_IPersist) return inner->QueryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // refs starts at 1 for whoever called new; Release deletes at zero.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }
    ULONG refs = 1;
    IUnknown* inner = nullptr;  // the inner object's non-delegating IUnknown
};

TEST(CUnknown, StandAloneObjectHasOneIdentityAndIsDeletedWithItsLastReference) {
    bool destroyed = false;
    // new leaves the count at zero, so the reference from the query below is the one whose release
    // deletes the object.
    auto* object = new Inner(nullptr, destroyed);
    ComPtr<IPersist> persist;
    ASSERT_EQ(S_OK, object->NonDelegatingQueryInterface(IID_IPersist, persist.PutVoid()));
    ComPtr<IUnknown> viaPersist, viaPersistAgain;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, viaPersist.PutVoid()));
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, viaPersistAgain.PutVoid()));
    // Both queries for IUnknown through IPersist give the same pointer, the object's identity.
    EXPECT_EQ(viaPersist.Get(), viaPersistAgain.Get());
    ComPtr<IStream> none;
    EXPECT_EQ(E_NOINTERFACE, persist->QueryInterface(IID_IStream, none.PutVoid()));
    EXPECT_EQ(nullptr, none.Get());
    EXPECT_EQ(E_POINTER, object->NonDelegatingQueryInterface(IID_IPersist, nullptr));
    viaPersist.Reset();
    viaPersistAgain.Reset();
    EXPECT_FALSE(destroyed);
    persist.Reset();
    EXPECT_TRUE(destroyed);
}

TEST(CUnknown, AggregatedObjectForwardsItsInterfacesToTheOuterObject) {
    bool destroyed = false;
    auto* outer = new Outer(destroyed);
    ComPtr<IPersist> persist;
    ASSERT_EQ(S_OK, outer->QueryInterface(IID_IPersist, persist.PutVoid()));
    EXPECT_EQ(2u, outer->refs);  // the inner interface's reference is the outer object's

    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IUnknown, identity.PutVoid()));
    // Through an aggregated interface IUnknown is the outer object's, not the inner's.
    EXPECT_EQ(static_cast<IUnknown*>(outer), identity.Get());
    identity.Reset();

    CLSID id;
    EXPECT_EQ(S_OK, persist->GetClassID(&id));
    persist.Reset();
    EXPECT_EQ(1u, outer->refs);
    EXPECT_FALSE(destroyed);
    // Releasing the creator's reference deletes Outer, whose destructor releases and so deletes
    // Inner.
    outer->Release();
    EXPECT_TRUE(destroyed);
}

}  // namespace
