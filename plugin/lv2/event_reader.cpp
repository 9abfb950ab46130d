/*
 * Walks LV2 atom sequences on the audio thread and turns their events into EventListener calls.
 * MIDI events pass through raw, time:Position objects become a TimePosition, and editor-tempo
 * objects give their number. URIDs are mapped once in the constructor; without a map, mapped_
 * stays false and read returns at once. Each walk checks every header and body against the
 * enclosing atom's size before reading it and stops at the first that runs past. A truncated
 * buffer therefore still yields the events before the break. number widens four numeric atom types
 * to double, and forEachNumber uses it for both object readers.
 */
#include "plugin/lv2/event_reader.h"

#include <cstdint>
#include <cstring>

#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

namespace {

// Atoms and their headers are padded to 8 bytes.
constexpr std::uint32_t padded(std::uint32_t size) { return (size + 7u) & ~7u; }

}  // namespace

EventReader::EventReader(const LV2_URID_Map* map) {
    // With no map, urid_ stays all zero and mapped_ false, so read ignores every sequence.
    if (!map || !map->map) return;
    auto id = [map](const char* uri) { return map->map(map->handle, uri); };
    urid_.atomBlank = id(LV2_ATOM__Blank);
    urid_.atomObject = id(LV2_ATOM__Object);
    urid_.atomSequence = id(LV2_ATOM__Sequence);
    urid_.atomFloat = id(LV2_ATOM__Float);
    urid_.atomDouble = id(LV2_ATOM__Double);
    urid_.atomInt = id(LV2_ATOM__Int);
    urid_.atomLong = id(LV2_ATOM__Long);
    urid_.midiEvent = id(LV2_MIDI__MidiEvent);
    urid_.timePosition = id(LV2_TIME__Position);
    urid_.bar = id(LV2_TIME__bar);
    urid_.barBeat = id(LV2_TIME__barBeat);
    urid_.beat = id(LV2_TIME__beat);
    urid_.beatUnit = id(LV2_TIME__beatUnit);
    urid_.beatsPerBar = id(LV2_TIME__beatsPerBar);
    urid_.beatsPerMinute = id(LV2_TIME__beatsPerMinute);
    urid_.speed = id(LV2_TIME__speed);
    urid_.editorTempo = id(kEditorTempoUri);
    urid_.editorTempoValue = id(kEditorTempoValueUri);
    // Set only after every URID has been mapped.
    mapped_ = true;
}

bool EventReader::number(const LV2_Atom* atom, double& value) const {
    // An atom's body follows its header directly.
    const void* body = atom + 1;
    // The size check keeps the read inside the body; memcpy reads it without relying on its
    // alignment.
    if (atom->type == urid_.atomFloat && atom->size >= sizeof(float)) {
        float v;
        std::memcpy(&v, body, sizeof v);
        value = v;
    } else if (atom->type == urid_.atomDouble && atom->size >= sizeof(double)) {
        std::memcpy(&value, body, sizeof value);
    } else if (atom->type == urid_.atomInt && atom->size >= sizeof(std::int32_t)) {
        std::int32_t v;
        std::memcpy(&v, body, sizeof v);
        value = v;
    } else if (atom->type == urid_.atomLong && atom->size >= sizeof(std::int64_t)) {
        std::int64_t v;
        std::memcpy(&v, body, sizeof v);
        // Values beyond 2^53 lose precision when widened.
        value = static_cast<double>(v);
    } else {
        return false;
    }
    return true;
}

namespace {

// Calls `visit(key, value)` for every numeric property of the object, as far
// as the object is whole.
template <typename Visit>
void forEachNumber(const LV2_Atom_Object* object, Visit visit, const EventReader& reader) {
    // Offsets count from the body's start, and atom.size counts body bytes, so end is one past the
    // last.
    const auto* base = reinterpret_cast<const std::uint8_t*>(&object->body);
    const std::uint32_t end = object->atom.size;
    // The body opens with the object's id and otype; properties follow.
    std::uint32_t at = sizeof(LV2_Atom_Object_Body);
    while (at + sizeof(LV2_Atom_Property_Body) <= end) {
        const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(base + at);
        const std::uint32_t valueSize = property->value.size;
        // Written as a subtraction so that a huge valueSize cannot wrap the 32-bit sum and pass
        // the check.
        if (valueSize > end - at - sizeof(LV2_Atom_Property_Body)) break;
        double value;
        // A non-numeric property is skipped but still stepped over.
        if (reader.number(&property->value, value)) visit(property->key, value);
        // A float property: 16-byte header plus 4 bytes is 20, padded to 24.
        at += padded(static_cast<std::uint32_t>(sizeof(LV2_Atom_Property_Body)) + valueSize);
    }
}

}  // namespace

TimePosition EventReader::readPosition(const LV2_Atom_Object* object) const {
    // Keys the object lacks leave their fields unset; a repeated key ends with its last value.
    TimePosition position;
    forEachNumber(
        object,
        [&](LV2_URID key, double value) {
            if (key == urid_.bar)
                position.bar = value;
            else if (key == urid_.barBeat)
                position.barBeat = value;
            else if (key == urid_.beat)
                position.beat = value;
            else if (key == urid_.beatUnit)
                position.beatUnit = value;
            else if (key == urid_.beatsPerBar)
                position.beatsPerBar = value;
            else if (key == urid_.beatsPerMinute)
                position.beatsPerMinute = value;
            else if (key == urid_.speed)
                position.speed = value;
        },
        *this);
    return position;
}

bool EventReader::property(const LV2_Atom_Object* object, LV2_URID key, double& value) const {
    bool found = false;
    forEachNumber(
        object,
        [&](LV2_URID k, double v) {
            // Later properties under the same key are ignored.
            if (k == key && !found) {
                value = v;
                found = true;
            }
        },
        *this);
    return found;
}

void EventReader::read(const LV2_Atom_Sequence* sequence, EventListener& listener) const {
    if (!mapped_ || !sequence || sequence->atom.type != urid_.atomSequence) return;
    const auto* base = reinterpret_cast<const std::uint8_t*>(&sequence->body);
    const std::uint32_t end = sequence->atom.size;
    std::uint32_t at = sizeof(LV2_Atom_Sequence_Body);
    // Each event header holds its frame time and the body's atom header.
    while (at + sizeof(LV2_Atom_Event) <= end) {
        const auto* event = reinterpret_cast<const LV2_Atom_Event*>(base + at);
        const std::uint32_t size = event->body.size;
        // The same overflow-safe check as for object properties.
        if (size > end - at - sizeof(LV2_Atom_Event)) break;
        const LV2_Atom& body = event->body;
        const int frame = static_cast<int>(event->time.frames);
        if (body.type == urid_.midiEvent) {
            listener.midiMessage(reinterpret_cast<const unsigned char*>(&body + 1), size);
        } else if ((body.type == urid_.atomObject || body.type == urid_.atomBlank) &&
                   size >= sizeof(LV2_Atom_Object_Body)) {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&body);
            double x;
            // Objects of other types are passed over.
            if (object->body.otype == urid_.timePosition)
                listener.timePosition(readPosition(object), frame);
            else if (object->body.otype == urid_.editorTempo && property(object, urid_.editorTempoValue, x))
                listener.editorTempo(static_cast<float>(x));
        }
        // A 3-byte MIDI event: 16 + 3 is 19, padded to 24.
        at += padded(static_cast<std::uint32_t>(sizeof(LV2_Atom_Event)) + size);
    }
}

}  // namespace corvane::lv2
