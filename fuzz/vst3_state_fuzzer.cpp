// The VST 3 build's state reader (what setState and setComponentState take:
// the component's record or the VST 2 build's bank). The first byte sets how
// many bytes the stream hands out per read (0: all it asks for); the rest is
// the state. An accepted state is put into an engine, which must then hold a
// state that reads back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugin/vst3/component_state.h"
#include "plugin/vst3/interface_names.h"

namespace {

using namespace corvane::vst3;

class PieceStream final : public IBStream {
public:
    PieceStream(const std::uint8_t* data, std::size_t size, int32 piece) : data_(data), left_(size), piece_(piece) {}
    tresult VST3_CALL queryInterface(const char*, void**) override { return kNoInterface; }
    uint32 VST3_CALL addRef() override { return 1; }
    uint32 VST3_CALL release() override { return 1; }
    tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) override {
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(numBytes, 0)), left_);
        if (piece_ > 0) count = std::min<std::size_t>(count, static_cast<std::size_t>(piece_));
        if (count) std::memcpy(buffer, data_, count);
        data_ += count;
        left_ -= count;
        if (numBytesRead) *numBytesRead = static_cast<int32>(count);
        return kResultOk;
    }
    tresult VST3_CALL write(void*, int32, int32*) override { return kResultFalse; }
    tresult VST3_CALL seek(int64, int32, int64*) override { return kResultFalse; }
    tresult VST3_CALL tell(int64*) override { return kResultFalse; }

private:
    const std::uint8_t* data_;
    std::size_t left_;
    int32 piece_;
};

// The engine the states go into, one for the whole run (states are put into
// an engine in whatever state the last one left).
corvane::CorvaneEngine& target() {
    static corvane::EngineHost host;
    static corvane::CorvaneEngine* engine = [] {
        auto* e = new corvane::CorvaneEngine(host);
        e->initialise();
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    PieceStream stream(data + 1, size - 1, data[0]);
    const std::optional<ComponentState> state = readComponentState(stream);
    if (!state) return 0;
    applyComponentState(target(), *state);
    if (!corvane::state::decode(corvane::state::encode(corvane::state::capture(target())))) std::abort();
    return 0;
}
