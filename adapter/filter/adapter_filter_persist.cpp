// AdapterFilter's IPersistStream data: the plug-in's bank chunk or all its
// programs, and the current program (layout in state_stream.h). A stored
// entry is read and checked whole before any of it reaches the plug-in, so a
// damaged or truncated entry changes nothing.
#include <new>
#include <vector>

#include "adapter/filter/adapter_filter.h"
#include "adapter/filter/state_stream.h"

namespace ambrel {
namespace {

using dshowbase::AutoLock;

// A plug-in-less filter (made while the module registers) saves no programs.
constexpr std::uint32_t kEmptySizeMax = 28;

class ComStreamSource final : public StateSource {
public:
    explicit ComStreamSource(IStream* stream) : stream_(stream) {}
    bool Read(void* data, std::uint32_t size, std::uint32_t& got) override {
        ULONG read = 0;
        const HRESULT hr = stream_->Read(data, size, &read);
        if (FAILED(hr)) {
            error = hr;
            return false;
        }
        got = read;
        return true;
    }
    HRESULT error = S_OK;

private:
    IStream* stream_;
};

}  // namespace

int AdapterFilter::SizeMax() {
    AutoLock lock(stateLock_);
    return static_cast<int>(host_ ? StateSizeMax(*host_) : kEmptySizeMax);
}

HRESULT AdapterFilter::WriteToStream(IStream* stream) {
    AutoLock lock(stateLock_);
    if (!host_) return E_UNEXPECTED;
    std::vector<std::uint8_t> bytes;
    try {
        WriteStateEntry(*host_, static_cast<std::uint32_t>(SizeMax()), bytes);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (FAILED(hr)) return hr;
    return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT AdapterFilter::ReadFromStream(IStream* stream) {
    AutoLock lock(stateLock_);
    if (!host_) return E_UNEXPECTED;
    ComStreamSource source(stream);
    StateEntry entry;
    StateReadStatus status;
    try {
        status = ReadStateEntry(source, entry);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // an entry larger than the memory to be had is not applied
    }
    switch (status) {
    case StateReadStatus::streamError:
        return source.error;
    case StateReadStatus::invalid:
        return VFW_E_INVALID_FILE_FORMAT;
    case StateReadStatus::ok:
        break;
    }
    try {
        ApplyStateEntry(entry, *host_);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // the copy of a chunk for the plug-in
    }
    SetDirty(true);
    return S_OK;
}

}  // namespace ambrel
