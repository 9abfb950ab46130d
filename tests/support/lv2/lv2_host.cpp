/*
 * Builds a small LV2 host on lilv. World loads the plug-ins found on LV2_PATH and hands out URIDs
 * from its own table. Instance finds a plug-in through World, instantiates it, and sorts its
 * ports. Control ports are bound to per-index storage seeded with their defaults, and atom inputs
 * are bound to two event buffers. Calls to midi, timePosition and atom only queue events; run
 * forges the queue into those buffers, clears it, and runs one block. An Instance keeps a
 * reference to its World, so the World must outlive it.
 */
#include "tests/support/lv2/lv2_host.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

namespace lv2host {

World::World() {
    // Only the build's bundle and the specifications, whatever is installed.
    setenv("LV2_PATH", CORVANE_LV2_DIR ":/usr/lib/lv2", 1);
    world_ = lilv_world_new();
    lilv_world_load_all(world_);
}

World::~World() { lilv_world_free(world_); }

const LilvPlugin* World::plugin(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(world_, uri.c_str());
    // The result belongs to the world and is null when no loaded plug-in has this URI.
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
    lilv_node_free(node);
    return found;
}

LV2_URID World::map(const char* uri) {
    // The map's std::less<> comparator lets the string_view be looked up without building a
    // std::string.
    if (auto it = urids_.find(std::string_view(uri)); it != urids_.end()) return it->second;
    // IDs are handed out in order of first request, starting at 1, so 0 is never issued. For
    // example, "a" gets 1, "b" then gets 2, and "a" again returns 1.
    return urids_.emplace(uri, static_cast<LV2_URID>(urids_.size() + 1)).first->second;
}

// The map_ struct's handle is this World, which cannot be copied, so the C callback can forward to
// the member safely.
LV2_URID World::mapUri(LV2_URID_Map_Handle handle, const char* uri) { return static_cast<World*>(handle)->map(uri); }

Instance::Instance(World& world, const std::string& uri, InstanceOptions options)
    : world_(world), eventBuffer_(8192), timeBuffer_(8192) {
    plugin_ = world.plugin(uri);
    // If the plug-in is missing or fails to instantiate, instance_ stays null and valid() reports
    // false.
    if (!plugin_) return;
    LV2_Feature mapFeature{LV2_URID__map, world.uridMap()};
    // Both feature arrays end in nullptr, as LV2 requires. With offerUridMap off, the plug-in is
    // offered no features at all.
    const LV2_Feature* withMap[] = {&mapFeature, nullptr};
    const LV2_Feature* none[] = {nullptr};
    instance_ = lilv_plugin_instantiate(plugin_, options.sampleRate, options.offerUridMap ? withMap : none);
    if (!instance_) return;

    LilvWorld* w = world.lilv();
    LilvNode* audio = lilv_new_uri(w, LILV_URI_AUDIO_PORT);
    LilvNode* control = lilv_new_uri(w, LILV_URI_CONTROL_PORT);
    LilvNode* input = lilv_new_uri(w, LILV_URI_INPUT_PORT);
    LilvNode* atom = lilv_new_uri(w, LV2_ATOM__AtomPort);
    LilvNode* position = lilv_new_uri(w, LV2_TIME__Position);
    const std::uint32_t count = lilv_plugin_get_num_ports(plugin_);
    // controls_ has one slot per port and is never resized afterwards, so the addresses passed to
    // connect_port stay valid. Only the slots of control ports are used.
    controls_.assign(count, 0.0f);
    std::vector<float> defaults(count);
    // Only the defaults are fetched here; the minimum and maximum arrays are not requested.
    lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        if (lilv_port_is_a(plugin_, port, audio)) {
            (isInput ? audioIn_ : audioOut_).push_back(i);
        } else if (lilv_port_is_a(plugin_, port, control)) {
            // Control outputs are connected as well, so control() can also read what the plug-in
            // writes.
            controls_[i] = defaults[i];
            controlIndex_[lilv_node_as_string(lilv_port_get_symbol(plugin_, port))] = i;
            lilv_instance_connect_port(instance_, i, &controls_[i]);
        } else if (lilv_port_is_a(plugin_, port, atom) && isInput && options.connectEvents) {
            // The input that accepts time:Position events becomes the time port; any other atom
            // input becomes the events port. If there are several of one kind, the last one is
            // recorded.
            if (lilv_port_supports_event(plugin_, port, position)) {
                timePort_ = i;
                lilv_instance_connect_port(instance_, i, timeBuffer_.data());
            } else {
                eventsPort_ = i;
                lilv_instance_connect_port(instance_, i, eventBuffer_.data());
            }
        }
    }
    for (LilvNode* n : {audio, control, input, atom, position}) lilv_node_free(n);
}

Instance::~Instance() {
    if (!instance_) return;
    // Deactivation happens only when activate() was called, keeping the two calls paired.
    if (active_) lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

float& Instance::control(const std::string& symbol) {
    auto it = controlIndex_.find(symbol);
    if (it == controlIndex_.end()) throw std::out_of_range("no control port " + symbol);
    return controls_[it->second];
}

namespace {

struct PresetTarget {
    Instance* instance;
    LV2_URID floatType;
    bool ok = true;
};

void setPortValue(const char* symbol, void* data, const void* value, std::uint32_t size, std::uint32_t type) {
    auto* target = static_cast<PresetTarget*>(data);
    // Any value that is not a 4-byte atom Float marks the preset as failed and is skipped.
    if (type != target->floatType || size != sizeof(float)) {
        target->ok = false;
        return;
    }
    std::memcpy(&target->instance->control(symbol), value, sizeof(float));
}

}  // namespace

bool Instance::applyPreset(const std::string& presetUri) {
    LilvNode* preset = lilv_new_uri(world_.lilv(), presetUri.c_str());
    // Loading the preset's resource first makes its data available to the world before the state
    // is built from it.
    lilv_world_load_resource(world_.lilv(), preset);
    LilvState* state = lilv_state_new_from_world(world_.lilv(), world_.uridMap(), preset);
    lilv_node_free(preset);
    if (!state) return false;
    PresetTarget target{this, world_.map(LV2_ATOM__Float)};
    // lilv calls setPortValue once for each port value stored in the preset.
    lilv_state_restore(state, instance_, setPortValue, &target, 0, nullptr);
    // The preset counts as applied only if every port value was a float and the state carries no
    // properties, because only port values are handled here.
    const bool ok = target.ok && lilv_state_get_num_properties(state) == 0;
    lilv_state_free(state);
    return ok;
}

void Instance::activate() {
    lilv_instance_activate(instance_);
    active_ = true;
}

void Instance::deactivate() {
    lilv_instance_deactivate(instance_);
    active_ = false;
}

void Instance::midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t frame) {
    queued_.push_back({frame, {status, data1, data2}, {}, {}});
}

void Instance::timePosition(const Position& position, std::uint32_t frame) {
    // A position is recognised later by its empty midi and atom vectors.
    queued_.push_back({frame, {}, position, {}});
}

void Instance::atom(const void* atom, std::uint32_t size, std::uint32_t frame) {
    const auto* bytes = static_cast<const std::uint8_t*>(atom);
    queued_.push_back({frame, {}, {}, {bytes, bytes + size}});
}

void Instance::writeEvents(std::vector<std::uint64_t>& buffer, bool positions) {
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, world_.uridMap());
    // The buffer is built from 64-bit words so the atoms stay 8-byte aligned; its size in bytes is
    // 8192 * 8 = 65536.
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(buffer.data()),
                              buffer.size() * sizeof(std::uint64_t));
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    // Events are written in the order they were queued; nothing sorts them by frame.
    for (const Queued& event : queued_) {
        const bool isPosition = event.atom.empty() && event.midi.empty();
        // Each buffer takes one kind of event: the positions pass takes only positions, and the
        // other pass takes MIDI messages and whole atoms.
        if (isPosition != positions) continue;
        lv2_atom_forge_frame_time(&forge, event.frame);
        if (!event.atom.empty()) {
            lv2_atom_forge_write(&forge, event.atom.data(), static_cast<std::uint32_t>(event.atom.size()));
            // A raw atom is copied with its own header, then padded. For example, a 13-byte atom
            // gets 3 bytes of padding, reaching 16.
            lv2_atom_forge_pad(&forge, static_cast<std::uint32_t>(event.atom.size()));
            continue;
        }
        if (!event.midi.empty()) {
            // A MIDI message gets an atom header of type midi:MidiEvent whose size is its 3 bytes.
            lv2_atom_forge_atom(&forge, static_cast<std::uint32_t>(event.midi.size()), world_.map(LV2_MIDI__MidiEvent));
            lv2_atom_forge_write(&forge, event.midi.data(), static_cast<std::uint32_t>(event.midi.size()));
            continue;
        }
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object(&forge, &object, 0, world_.map(LV2_TIME__Position));
        const Position& p = event.position;
        // A field is written, key and value, only when it is set. All the double fields are
        // narrowed to float, while bar is written as a long and beat as a double.
        auto number = [&](const char* key, const std::optional<double>& value) {
            if (!value) return;
            lv2_atom_forge_key(&forge, world_.map(key));
            lv2_atom_forge_float(&forge, static_cast<float>(*value));
        };
        number(LV2_TIME__beatsPerMinute, p.beatsPerMinute);
        number(LV2_TIME__beatUnit, p.beatUnit);
        number(LV2_TIME__beatsPerBar, p.beatsPerBar);
        number(LV2_TIME__barBeat, p.barBeat);
        number(LV2_TIME__speed, p.speed);
        if (p.bar) {
            lv2_atom_forge_key(&forge, world_.map(LV2_TIME__bar));
            lv2_atom_forge_long(&forge, *p.bar);
        }
        if (p.beat) {
            lv2_atom_forge_key(&forge, world_.map(LV2_TIME__beat));
            lv2_atom_forge_double(&forge, *p.beat);
        }
        lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
}

void Instance::run(const float* inLeft, const float* inRight, float* outLeft, float* outRight, std::uint32_t frames) {
    const float* in[2] = {inLeft, inRight};
    float* out[2] = {outLeft, outRight};
    for (std::size_t c = 0; c < audioIn_.size() && c < 2; ++c)
        lilv_instance_connect_port(instance_, audioIn_[c], const_cast<float*>(in[c]));
    for (std::size_t c = 0; c < audioOut_.size() && c < 2; ++c)
        lilv_instance_connect_port(instance_, audioOut_[c], out[c]);
    // The buffers are rewritten only for ports that were connected.
    if (eventsPort_) writeEvents(eventBuffer_, false);
    if (timePort_) writeEvents(timeBuffer_, true);
    // The queue is emptied even when no port took its events, so events queued for a missing port
    // are dropped.
    queued_.clear();
    lilv_instance_run(instance_, frames);
}

}  // namespace lv2host
