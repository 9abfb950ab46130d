// IPersistStream framing for a filter's state: a 24-byte version prefix (the
// version as 12 UTF-16 characters, "%011d ") ahead of the data the derived
// class writes, and the dirty flag. Derived classes supply SizeMax,
// WriteToStream, ReadFromStream and GetClassID, and provide IUnknown.
#pragma once
#include <windows.h>

#include <objidl.h>
#include <vfwmsgs.h>

namespace dshowbase {

class CPersistStream : public IPersistStream {
public:
    static constexpr ULONG kPrefixBytes = 24;

    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

    // Byte count of the data after the prefix.
    virtual int SizeMax() = 0;
    virtual HRESULT WriteToStream(IStream* stream) = 0;
    virtual HRESULT ReadFromStream(IStream* stream) = 0;
    // The version written into the prefix.
    virtual DWORD GetSoftwareVersion() { return 0; }

    void SetDirty(bool value) { dirty_ = value; }
    // The version read from the last loaded prefix.
    LONGLONG LoadedVersion() const { return loadedVersion_; }

protected:
    virtual ~CPersistStream() = default;

private:
    volatile bool dirty_ = true;
    LONGLONG loadedVersion_ = 0;
};

// Parses a version prefix: a decimal number, optionally negative, ended by a
// blank, tab, CR, LF or NUL. False for anything else.
bool ParseVersionPrefix(const wchar_t* text, ULONG length, LONGLONG& version);

}  // namespace dshowbase
