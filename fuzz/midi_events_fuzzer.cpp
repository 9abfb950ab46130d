// effProcessEvents with random MIDI, each list followed by a processed block,
// on one resumed instance returned to its start for every input.
// The input is a sequence of lists:
//   byte 0      number of events (0..63)
//   bytes 1-2   frames to process after the list (0..4096)
//   per event 6 bytes: kind (its low bit set: a MIDI event; else a system-
//               exclusive or unknown event type), three MIDI bytes, delta
//               frames (uint16)
#include <vector>

#include "fuzz/fuzz_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::EffectKeeper keeper(fuzz::FuzzEffect::Start::resumed);
    fuzz::FuzzEffect& effect = keeper.take();
    fuzz::Input input(data, size);
    while (input.left() >= 3) {
        const int count = input.byte() % 64;
        const int frames = input.u16() % (fuzz::FuzzEffect::kMaxFrames + 1);
        std::vector<vst2::VstMidiEvent> events(static_cast<std::size_t>(count));
        std::vector<unsigned char> list(sizeof(vst2::VstEvents) + events.size() * sizeof(vst2::VstEvent*));
        auto* header = reinterpret_cast<vst2::VstEvents*>(list.data());
        header->numEvents = count;
        vst2::VstEvent** slots = header->events;  // the list runs past the declared two
        for (vst2::VstMidiEvent& e : events) {
            const std::uint8_t kind = input.byte();
            e.type = kind & 1 ? vst2::kVstMidiType : (kind & 2 ? vst2::kVstSysExType : kind);
            e.byteSize = sizeof e;
            for (int b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(input.byte());
            e.deltaFrames = input.u16();
        }
        for (std::size_t i = 0; i < events.size(); ++i) slots[i] = reinterpret_cast<vst2::VstEvent*>(&events[i]);
        effect.dispatch(vst2::effProcessEvents, 0, 0, header, 0.0f);
        effect.process(frames, true, true);
    }
    keeper.giveBack();
    return 0;
}
