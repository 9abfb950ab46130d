// IEnumPins and IEnumMediaTypes over a snapshot taken when the enumerator is
// made: a filter's pins and a pin's proposed types do not change while
// enumerated.
#pragma once
#include <windows.h>

#include <atomic>
#include <vector>

#include "dshowbase/com_ptr.h"
#include "dshowbase/dshow_types.h"
#include "dshowbase/media_type.h"

namespace dshowbase {

// Interface is the enumerator interface, Item the stored element and Out what Next writes for each
// element; the two Emit overloads turn one into the other.
template <class Interface, class Item, class Out>
class SnapshotEnumerator final : public Interface {
public:
    explicit SnapshotEnumerator(std::vector<Item> items, size_t position = 0)
        : items_(std::move(items)), position_(position) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at zero, and MakeEnumerator or Clone takes the first reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refCount_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Out* out, ULONG* fetched) override {
        // The fetched pointer may be omitted only when a single item is requested.
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG done = 0;
        while (done < count && position_ < items_.size()) {
            // A failed copy ends the batch early: fetched counts the items already written, and
            // the position stays on the item that failed.
            if (FAILED(Emit(items_[position_], out[done]))) break;
            ++done;
            ++position_;
        }
        if (fetched) *fetched = done;
        // For example, with three items at position 2, Next(2, ...) writes one item, sets fetched
        // to 1 and returns S_FALSE.
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        size_t left = items_.size() - position_;
        // Skipping past the end clamps: with five items at position 3, Skip(4) leaves the position
        // at 5 and returns S_FALSE.
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(Interface** clone) override {
        if (!clone) return E_POINTER;
        *clone = new SnapshotEnumerator(items_, position_);
        (*clone)->AddRef();
        return S_OK;
    }

private:
    static HRESULT Emit(const ComPtr<IPin>& pin, IPin*& out) {
        out = pin.Get();
        // The caller receives its own reference on each pin.
        out->AddRef();
        return S_OK;
    }
    static HRESULT Emit(const MediaType& type, AM_MEDIA_TYPE*& out) {
        // Produces a deep copy in task memory, which the caller frees with DeleteMediaType; null
        // means out of memory and stops Next.
        out = CreateMediaType(type.Get());
        return out ? S_OK : E_OUTOFMEMORY;
    }

    std::vector<Item> items_;
    size_t position_;
    std::atomic<ULONG> refCount_{0};
};

using PinEnumerator = SnapshotEnumerator<IEnumPins, ComPtr<IPin>, IPin*>;
using MediaTypeEnumerator = SnapshotEnumerator<IEnumMediaTypes, MediaType, AM_MEDIA_TYPE*>;

// A new enumerator with one reference, stored in `out`.
template <class Enumerator, class Interface, class Item>
HRESULT MakeEnumerator(std::vector<Item> items, Interface** out) {
    if (!out) return E_POINTER;
    *out = new Enumerator(std::move(items));
    (*out)->AddRef();
    return S_OK;
}

}  // namespace dshowbase
