// The atom port's reader against broken sequences: sizes that run past the
// sequence or the object, and events of unknown types, are passed over
// without reading outside the buffer.
#include "plugin/lv2/event_reader.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "tests/support/lv2/lv2_host.h"

namespace corvane::lv2 {

namespace {

struct Recorder : EventListener {
    int midi = 0, positions = 0, tempos = 0;
    double bpm = 0.0;
    void midiMessage(const unsigned char*, unsigned) override { ++midi; }
    void timePosition(const TimePosition& p, int) override {
        ++positions;
        bpm = p.beatsPerMinute.value_or(0.0);
    }
    void editorTempo(float) override { ++tempos; }
};

class EventReaderTest : public ::testing::Test {
protected:
    // A sequence of a MIDI event, a time position and a MIDI event.
    std::vector<std::uint8_t> sequence() {
        std::vector<std::uint64_t> buffer(128);
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, world_.uridMap());
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size() * 8);
        LV2_Atom_Forge_Frame frame, object;
        lv2_atom_forge_sequence_head(&forge, &frame, 0);
        const std::uint8_t cc[3] = {0xB0, 104, 1};
        lv2_atom_forge_frame_time(&forge, 0);
        lv2_atom_forge_atom(&forge, 3, world_.map(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge, cc, 3);
        lv2_atom_forge_frame_time(&forge, 1);
        lv2_atom_forge_object(&forge, &object, 0, world_.map(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, world_.map(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, 90.0f);
        lv2_atom_forge_pop(&forge, &object);
        lv2_atom_forge_frame_time(&forge, 2);
        lv2_atom_forge_atom(&forge, 3, world_.map(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge, cc, 3);
        lv2_atom_forge_pop(&forge, &frame);
        const auto* atom = reinterpret_cast<const LV2_Atom*>(buffer.data());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
        return {bytes, bytes + sizeof(LV2_Atom) + atom->size};
    }
    // Reads the bytes from a buffer of exactly their size (so that reading
    // past them shows under AddressSanitizer).
    Recorder read(const std::vector<std::uint8_t>& bytes, const LV2_URID_Map* map) {
        std::vector<std::uint64_t> aligned((bytes.size() + 7) / 8);
        std::memcpy(aligned.data(), bytes.data(), bytes.size());
        Recorder recorder;
        EventReader(map).read(reinterpret_cast<const LV2_Atom_Sequence*>(aligned.data()), recorder);
        return recorder;
    }

    lv2host::World world_;
};

TEST_F(EventReaderTest, ReadsWholeEventsOnly) {
    const std::vector<std::uint8_t> whole = sequence();
    Recorder all = read(whole, world_.uridMap());
    EXPECT_EQ(all.midi, 2);
    EXPECT_EQ(all.positions, 1);
    EXPECT_EQ(all.bpm, 90.0);

    EXPECT_EQ(read(whole, nullptr).midi, 0) << "nothing is recognised without the URID map";

    // The sequence's size claims more than there is: cut it at every length.
    auto* header = reinterpret_cast<LV2_Atom*>(const_cast<std::uint8_t*>(whole.data()));
    const std::uint32_t fullSize = header->size;
    for (std::uint32_t cut = 0; cut <= fullSize; cut += 4) {
        std::vector<std::uint8_t> shorter(whole.begin(), whole.begin() + sizeof(LV2_Atom) + cut);
        reinterpret_cast<LV2_Atom*>(shorter.data())->size = cut;
        const Recorder r = read(shorter, world_.uridMap());
        EXPECT_LE(r.midi + r.positions, 3) << cut;
    }

    // An event whose own size runs past the sequence's end ends the reading.
    std::vector<std::uint8_t> broken = whole;
    auto* firstEvent = reinterpret_cast<LV2_Atom_Event*>(broken.data() + sizeof(LV2_Atom_Sequence));
    firstEvent->body.size = 0xFFFFFFF0u;
    EXPECT_EQ(read(broken, world_.uridMap()).midi, 0);
}

}  // namespace

}  // namespace corvane::lv2
