// The host's tempo and song position as an LV2 host hands them over: a time
// position object now and then (at a locate, a tempo change, a transport
// start or stop), from which the position at every later block start follows
// at the transport speed. Answers the engine's per-block questions the way a
// VST 2 host's time information does.
//
// Audio thread only.
#pragma once

#include <optional>

namespace corvane::lv2 {

struct TimePosition {
    std::optional<double> beatsPerMinute;  // in beats of beatUnit
    std::optional<double> beatUnit;        // 4 = quarter note
    std::optional<double> beatsPerBar;
    std::optional<double> bar;
    std::optional<double> barBeat;
    std::optional<double> beat;   // beats since the song's start
    std::optional<double> speed;  // 0 stopped, 1 rolling
};

class HostTime {
public:
    // A position that holds `frameOffset` frames into the coming block.
    void receive(const TimePosition& position, int frameOffset);
    // Moves on by one processed block.
    void advance(int frames);
    // Forgets everything the host said (a new activation at `sampleRate`).
    void reset(double sampleRate);

    // Tempo in quarter notes per minute; false until the host gave one.
    bool tempo(double& bpm) const;
    // Song position at the block start in quarter notes; false until the host
    // gave one.
    bool songPosition(double& ppq) const;

private:
    double quartersPerFrame() const;

    double sampleRate_ = 44100.0;
    std::optional<double> quarterBpm_;
    std::optional<double> quarters_;  // at the start of the coming block
    double speed_ = 0.0;
    double beatUnit_ = 4.0;
    double beatsPerBar_ = 4.0;
};

}  // namespace corvane::lv2
