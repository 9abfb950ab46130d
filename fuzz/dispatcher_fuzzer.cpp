// The dispatcher and the record's entry points under random call sequences.
// The input is a list of 16-byte calls:
//   byte 0      what: an opcode 0..68 (effClose stays for the end), 69
//               setParameter, 70 getParameter, 71 processReplacing, 72
//               process, 73 any 32-bit opcode (taken from the value field)
//   bytes 1-4   index (little-endian int32)
//   bytes 5-8   value (int32, sign-extended)
//   bytes 9-12  opt (float bits)
//   byte 13     pointer: 0 null, 1 a zeroed buffer, 2 a buffer holding a
//               text that follows the call, 3 a list of control changes
//               that follow the call (two bytes each)
//   bytes 14-15 text length, event count (mod 64) or frame count
// Pointers are never wild: null or a buffer far larger than any answer.
// One instance serves the run: every input starts from the state it was
// created in (see FuzzEffect::returnToStart).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_effect.h"

namespace {

constexpr std::size_t kCallSize = 16;
constexpr std::size_t kBufferSize = 8192;

// A list of control changes, two input bytes each; as generous as the text
// buffer, should an opcode other than effProcessEvents write into it.
struct ControlList {
    ControlList(const std::uint8_t* bytes, std::size_t count)
        : events(count), list(sizeof(vst2::VstEvents) + count * sizeof(vst2::VstEvent*) + kBufferSize) {
        auto* header = reinterpret_cast<vst2::VstEvents*>(list.data());
        header->numEvents = static_cast<vst2::Int32>(count);
        vst2::VstEvent** slots = header->events;  // the list runs past the declared two
        for (std::size_t i = 0; i < count; ++i) {
            vst2::VstMidiEvent& e = events[i];
            e.type = vst2::kVstMidiType;
            e.byteSize = sizeof e;
            e.midiData[0] = static_cast<char>(0xB0 | (bytes[2 * i] & 0x0F));
            e.midiData[1] = static_cast<char>(102 + bytes[2 * i] % 18);
            e.midiData[2] = static_cast<char>(bytes[2 * i + 1]);
            slots[i] = reinterpret_cast<vst2::VstEvent*>(&e);
        }
    }
    void* pointer() { return list.data(); }
    std::vector<vst2::VstMidiEvent> events;
    std::vector<unsigned char> list;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::EffectKeeper keeper(fuzz::FuzzEffect::Start::opened);
    fuzz::FuzzEffect& effect = keeper.take();
    fuzz::Input input(data, size);
    std::vector<char> buffer(kBufferSize);
    while (input.left() >= kCallSize) {
        const std::uint8_t what = input.byte() % 74;
        const auto index = static_cast<vst2::Int32>(input.u32());
        const auto value = static_cast<vst2::IntPtr>(static_cast<vst2::Int32>(input.u32()));
        const float opt = input.bitsAsFloat();
        const std::uint8_t pointerKind = input.byte() % 4;
        const std::uint16_t length = input.u16();

        std::fill(buffer.begin(), buffer.end(), 0);
        void* pointer = nullptr;
        std::unique_ptr<ControlList> controls;
        if (pointerKind == 1) {
            pointer = buffer.data();
        } else if (pointerKind == 2) {
            const std::size_t n = std::min<std::size_t>({length, input.left(), kBufferSize - 1});
            std::memcpy(buffer.data(), input.rest(), n);
            input.skip(n);
            pointer = buffer.data();
        } else if (pointerKind == 3) {
            const std::size_t count = std::min<std::size_t>(length % 64, input.left() / 2);
            controls = std::make_unique<ControlList>(input.rest(), count);
            input.skip(2 * count);
            pointer = controls->pointer();
        }

        // An event list is all a host ever passes with effProcessEvents.
        const vst2::Int32 opcode = what == 73 ? static_cast<vst2::Int32>(value) : what;
        if (opcode == vst2::effProcessEvents && !controls) pointer = nullptr;

        switch (what) {
        case 69:
            effect.setParameter(index, opt);
            break;
        case 70:
            effect.getParameter(index);
            break;
        case 71:
        case 72:
            effect.process(length % 1025, what == 71, (index & 1) != 0);
            break;
        default:
            if (opcode != vst2::effClose) effect.dispatch(opcode, index, value, pointer, opt);
            break;
        }
    }
    keeper.giveBack();
    return 0;
}
