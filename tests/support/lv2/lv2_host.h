// A small LV2 host on lilv for the tests: finds a plug-in by its URI in the
// build's LV2 folder, instantiates it with or without the URID map, connects
// every port (the atom inputs optionally), applies presets and runs it in
// blocks. As hosts do, it sends MIDI messages (and a user interface's atoms)
// to the atom input that takes MIDI, and time positions to the one that takes
// time positions.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace lv2host {

// The LV2 folders searched: the build's own and the LV2 specifications.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LilvWorld* lilv() const { return world_; }
    // The plug-in with `uri`, or null.
    const LilvPlugin* plugin(const std::string& uri) const;
    LV2_URID_Map* uridMap() { return &map_; }
    LV2_URID map(const char* uri);

private:
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);

    LilvWorld* world_;
    std::map<std::string, LV2_URID, std::less<>> urids_;  // looked up without allocating
    LV2_URID_Map map_{this, &World::mapUri};
};

// The fields of a time position; unset ones are left out of the object.
struct Position {
    std::optional<double> beatsPerMinute, beatUnit, beatsPerBar, barBeat, speed;
    std::optional<std::int64_t> bar;
    std::optional<double> beat;
};

struct InstanceOptions {
    double sampleRate = 44100.0;
    bool offerUridMap = true;   // lv2apply offers no features at all
    bool connectEvents = true;  // lv2apply leaves the atom input unconnected
};

class Instance {
public:
    Instance(World& world, const std::string& uri, InstanceOptions options = {});
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool valid() const { return instance_ != nullptr; }
    const LilvPlugin* plugin() const { return plugin_; }

    // A control port's value by symbol (inputs and outputs); throws for an
    // unknown symbol.
    float& control(const std::string& symbol);
    // Applies a preset by its URI as hosts do (through lilv's state).
    bool applyPreset(const std::string& presetUri);

    void activate();
    void deactivate();

    // Queued for the next run, at frame offset `frame`.
    void midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t frame = 0);
    void timePosition(const Position& position, std::uint32_t frame = 0);
    // Any atom (header and body), as a user interface sends one.
    void atom(const void* atom, std::uint32_t size, std::uint32_t frame = 0);

    // One run over the given buffers (they may be the same).
    void run(const float* inLeft, const float* inRight, float* outLeft, float* outRight, std::uint32_t frames);

private:
    // The queued events that go to an input: MIDI and atoms, or positions.
    void writeEvents(std::vector<std::uint64_t>& buffer, bool positions);

    World& world_;
    const LilvPlugin* plugin_ = nullptr;
    LilvInstance* instance_ = nullptr;
    bool active_ = false;
    std::map<std::string, std::uint32_t> controlIndex_;
    std::vector<float> controls_;  // by port index
    std::vector<std::uint32_t> audioIn_, audioOut_;
    std::optional<std::uint32_t> eventsPort_, timePort_;
    std::vector<std::uint64_t> eventBuffer_, timeBuffer_;  // 8-byte aligned atoms

    struct Queued {
        std::uint32_t frame;
        std::vector<std::uint8_t> midi;  // empty for a position or an atom
        Position position;
        std::vector<std::uint8_t> atom;  // a whole atom, when not empty
    };
    std::vector<Queued> queued_;
};

}  // namespace lv2host
