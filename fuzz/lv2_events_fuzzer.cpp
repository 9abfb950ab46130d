// The LV2 build's event reader: the atom sequences of its event port (MIDI,
// the editor's tempo messages) and its time port (the host's time position),
// read by one instance that runs a block per input. The input is:
//   byte 0      bit 0 set: the sequence goes to the event port, else to the
//               time port
//   bytes 1-2   frames of the block (0..4096)
//   the rest    the sequence's events, after its unit and pad fields; the
//               sequence's size is what the input holds, as a host gives it
// URIDs are small numbers: every URI gets the next from 1, in the order the
// instance asks for them (atom:Blank 1, atom:Object 2, atom:Sequence 3,
// Float 4, Double 5, Int 6, Long 7, midi:MidiEvent 8, time:Position 9, then
// time:bar, barBeat, beat, beatUnit, beatsPerBar, beatsPerMinute, speed 10-16,
// the editor's tempo message 17 and its value 18).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/lv2/corvane_lv2.h"
#include "plugin/lv2/port_layout.h"

namespace {

using namespace corvane::lv2;

constexpr int kMaxFrames = 4096;

LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = *static_cast<std::vector<std::string>*>(handle);
    for (std::size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

struct Lv2Instance {
    Lv2Instance() : map{&uris, &mapUri}, plugin(44100.0, &map) {
        for (int c = 0; c < 2; ++c) {
            plugin.connectPort(static_cast<unsigned>(kAudioInLeft + c), in[c]);
            plugin.connectPort(static_cast<unsigned>(kAudioOutLeft + c), out[c]);
        }
        for (int d = 0; d < kDisplayCount; ++d) plugin.connectPort(static_cast<unsigned>(kLevelOut + d), &displays[d]);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kMaxFrames; ++i) in[c][i] = std::sin(0.01f * static_cast<float>(i * (c + 1))) * 0.8f;
        plugin.activate();
    }
    std::vector<std::string> uris;
    LV2_URID_Map map;
    CorvaneLv2 plugin;
    float in[2][kMaxFrames];
    float out[2][kMaxFrames];
    float displays[kDisplayCount];
};

Lv2Instance& instance() {
    static auto* lv2 = new Lv2Instance;
    return *lv2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    Lv2Instance& lv2 = instance();
    const bool eventPort = (data[0] & 1) != 0;
    const int frames = (data[1] | data[2] << 8) % (kMaxFrames + 1);
    const std::size_t events = size - 3;

    // Atoms are 64-bit aligned.
    std::vector<std::uint64_t> storage((sizeof(LV2_Atom_Sequence) + events + 7) / 8);
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(storage.data());
    sequence->atom.size = static_cast<std::uint32_t>(sizeof(LV2_Atom_Sequence_Body) + events);
    sequence->atom.type = lv2.map.map(lv2.map.handle, LV2_ATOM__Sequence);
    if (events) std::memcpy(sequence + 1, data + 3, events);

    lv2.plugin.connectPort(kEventsIn, eventPort ? sequence : nullptr);
    lv2.plugin.connectPort(kTimeIn, eventPort ? nullptr : sequence);
    lv2.plugin.run(static_cast<unsigned>(frames));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            if (!std::isfinite(lv2.out[c][i])) {
                std::fprintf(stderr, "non-finite output %g at channel %d, frame %d\n",
                             static_cast<double>(lv2.out[c][i]), c, i);
                std::abort();
            }
    return 0;
}
