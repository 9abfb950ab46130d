// Ambrel's filter state reader (the entry a host project stores after the
// version prefix). The first byte sets how many bytes the stream hands out
// per read (0: all it has), as COM streams may deliver in pieces; the rest is
// the entry. A complete entry is applied to Ambrel's host with Corvane
// linked in, which takes every program name and value the entry holds.
#include <algorithm>
#include <cstring>

#include "adapter/filter/state_stream.h"
#include "fuzz/corvane_host.h"

namespace {

class PieceSource final : public ambrel::StateSource {
public:
    PieceSource(const std::uint8_t* data, std::size_t size, std::uint32_t piece)
        : data_(data), left_(size), piece_(piece) {}
    bool Read(void* target, std::uint32_t size, std::uint32_t& got) override {
        got = static_cast<std::uint32_t>(std::min<std::size_t>({size, left_, piece_ ? piece_ : left_}));
        if (got) std::memcpy(target, data_, got);
        data_ += got;
        left_ -= got;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
    std::uint32_t piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PieceSource source(data + 1, size - 1, data[0]);
    ambrel::StateEntry entry;
    if (ambrel::ReadStateEntry(source, entry) == ambrel::StateReadStatus::ok)
        ambrel::ApplyStateEntry(entry, fuzz::corvaneHost());
    return 0;
}
