// The object rules every implementation of the interfaces follows, for the
// project's own objects (the plug-in's and its test host's): a reference
// count that starts at 1 and ends the object at 0, and queryInterface over
// the interfaces an object implements, which answers each with its own
// sub-object and adds a reference.
#pragma once

#include <atomic>
#include <new>
#include <type_traits>

#include "vst3/base.h"

namespace vst3 {

// Any thread.
class RefCount {
public:
    uint32 add() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The count after dropping one reference; 0 means the object must go.
    uint32 drop() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<uint32> count_{1};
};

// queryInterface of `self` among the interfaces listed (a base interface
// such as IPluginBase is listed like the others); FUnknown answers with the
// first of them.
template <class First, class... Rest, class Self>
tresult queryInterfaceOf(Self* self, const char* iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!iid) return kNoInterface;
    if (FUnknown::kIid.matches(iid)) {
        *obj = static_cast<FUnknown*>(static_cast<First*>(self));
    } else {
        const auto answer = [&](auto* asInterface) {
            using Interface = std::remove_pointer_t<decltype(asInterface)>;
            if (*obj || !Interface::kIid.matches(iid)) return;
            *obj = asInterface;
        };
        answer(static_cast<First*>(self));
        (answer(static_cast<Rest*>(self)), ...);
    }
    if (!*obj) return kNoInterface;
    self->addRef();
    return kResultOk;
}

// A reference-counted object of class `Self` that implements `Interfaces`:
// addRef, and release, which destroys it when the last reference goes.
// `Self` answers queryInterface itself (with queryInterfaceOf, listing the
// base interfaces it answers as well).
template <class Self, class... Interfaces>
class CountedObject : public Interfaces... {
public:
    uint32 VST3_CALL addRef() override { return refs_.add(); }
    uint32 VST3_CALL release() override {
        const uint32 left = refs_.drop();
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }

protected:
    ~CountedObject() = default;

private:
    RefCount refs_;
};

// Makes `held` hold a reference to `object` instead of the one it held
// (either may be null): for a pointer passed in that is kept beyond the call.
template <class Interface>
void holdReference(Interface*& held, Interface* object) {
    if (object == held) return;
    if (object) object->addRef();
    if (held) held->release();
    held = object;
}

// A new object of class `Self` (one reference) as its `Primary` interface's
// FUnknown, or null when memory is short.
template <class Self, class Primary>
FUnknown* newObject() {
    try {
        return static_cast<FUnknown*>(static_cast<Primary*>(new Self));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vst3
