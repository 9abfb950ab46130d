/*
 * Wraps byte vectors in HGLOBAL-backed COM streams for IPersistStream round trips. StreamOver
 * writes the bytes and rewinds so a Load reads them from the start, and Contents reads back
 * everything the stream holds.
 */
#include "tests/support/dshow/com_stream.h"

namespace dshowtest {

dshowbase::ComPtr<IStream> StreamOver(const std::vector<BYTE>& bytes) {
    dshowbase::ComPtr<IStream> stream;
    // TRUE means the memory is freed when the stream is released.
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
    ULONG written = 0;
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::vector<BYTE> Contents(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    // Rewinding makes the read cover the whole stream, whatever the caller left the position at.
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

}  // namespace dshowtest
