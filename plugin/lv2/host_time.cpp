/*
 * Keeps the host's tempo and song position, both converted to quarter notes. receive takes
 * whichever fields a position carries, advance moves the position on by each block's frames, and
 * reset clears both.
 */
#include "plugin/lv2/host_time.h"

#include <cmath>

namespace corvane::lv2 {

namespace {
bool usable(const std::optional<double>& value) { return value && std::isfinite(*value); }
}  // namespace

void HostTime::receive(const TimePosition& p, int frameOffset) {
    // A zero, negative or non-finite beat unit is ignored, so the divisions below never divide by
    // zero.
    if (usable(p.beatUnit) && *p.beatUnit > 0.0) beatUnit_ = *p.beatUnit;
    if (usable(p.beatsPerBar) && *p.beatsPerBar > 0.0) beatsPerBar_ = *p.beatsPerBar;
    if (usable(p.speed)) speed_ = *p.speed;
    // Uses the beat unit just taken from the same position: 120 beats per minute in eighths is 60
    // quarters per minute.
    if (usable(p.beatsPerMinute)) quarterBpm_ = *p.beatsPerMinute * 4.0 / beatUnit_;

    // Bar and beat when the host gives them, else the running beat count.
    std::optional<double> beats;
    if (usable(p.bar) && usable(p.barBeat))
        beats = *p.bar * beatsPerBar_ + *p.barBeat;
    else if (usable(p.beat))
        beats = *p.beat;
    // Moved back to the block start: 100 frames at 120 quarters per minute, speed 1, 48000 Hz is
    // 100/24000 ≈ 0.0042 quarters.
    if (beats) quarters_ = *beats * 4.0 / beatUnit_ - frameOffset * quartersPerFrame();
}

// Speed 0, as after reset, or no tempo leaves the position where it is.
double HostTime::quartersPerFrame() const { return quarterBpm_ ? speed_ * *quarterBpm_ / (60.0 * sampleRate_) : 0.0; }

void HostTime::advance(int frames) {
    if (quarters_ && frames > 0) *quarters_ += frames * quartersPerFrame();
}

void HostTime::reset(double sampleRate) {
    sampleRate_ = sampleRate;
    quarterBpm_.reset();
    quarters_.reset();
    speed_ = 0.0;
    beatUnit_ = 4.0;
    beatsPerBar_ = 4.0;
}

bool HostTime::tempo(double& bpm) const {
    if (!quarterBpm_) return false;
    bpm = *quarterBpm_;
    return true;
}

bool HostTime::songPosition(double& ppq) const {
    if (!quarters_) return false;
    ppq = *quarters_;
    return true;
}

}  // namespace corvane::lv2
