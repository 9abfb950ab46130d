#include "plugin/vst3/stream_bytes.h"

#include <algorithm>
#include <limits>

namespace corvane::vst3 {

using ::vst3::int32;
using ::vst3::kResultOk;

std::optional<std::size_t> readToEnd(::vst3::IBStream& stream, std::span<unsigned char> buffer) {
    std::size_t got = 0;
    unsigned char beyond;
    for (;;) {
        // One byte more than the buffer holds is asked for at the end, to
        // tell a full buffer from a longer stream.
        unsigned char* target = got < buffer.size() ? buffer.data() + got : &beyond;
        const std::size_t room = got < buffer.size() ? buffer.size() - got : 1;
        const auto ask = static_cast<int32>(std::min<std::size_t>(room, std::numeric_limits<int32>::max()));
        int32 read = 0;
        // Streams differ in how they end: no bytes, or a failed read.
        if (stream.read(target, ask, &read) != kResultOk || read == 0) return got;
        if (read < 0 || read > ask) return std::nullopt;
        if (target == &beyond) return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
}

bool writeAll(::vst3::IBStream& stream, std::span<const unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto ask =
            static_cast<int32>(std::min<std::size_t>(bytes.size() - done, std::numeric_limits<int32>::max()));
        int32 written = 0;
        if (stream.write(const_cast<unsigned char*>(bytes.data() + done), ask, &written) != kResultOk || written <= 0 ||
            written > ask)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace corvane::vst3
