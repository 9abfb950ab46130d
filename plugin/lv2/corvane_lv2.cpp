#include "plugin/lv2/corvane_lv2.h"

#include <cmath>
#include <cstring>

namespace corvane::lv2 {

CorvaneLv2::CorvaneLv2(double sampleRate, const LV2_URID_Map* map)
    : engine_(*this), sampleRate_(static_cast<float>(sampleRate)), events_(map) {
    engine_.initialise();
}

void CorvaneLv2::connectPort(unsigned port, void* data) {
    if (port == kAudioInLeft || port == kAudioInRight)
        audioIn_[port - kAudioInLeft] = static_cast<const float*>(data);
    else if (port == kAudioOutLeft || port == kAudioOutRight)
        audioOut_[port - kAudioOutLeft] = static_cast<float*>(data);
    else if (port >= kFirstParameterPort && port < kEventsIn)
        parameterPorts_[port - kFirstParameterPort] = static_cast<const float*>(data);
    else if (port == kEventsIn)
        eventsIn_ = static_cast<const LV2_Atom_Sequence*>(data);
    else if (port >= kLevelOut && port < kDisplayEnd)
        displays_[port - kLevelOut] = static_cast<float*>(data);
    else if (port == kTimeIn)
        timeIn_ = static_cast<const LV2_Atom_Sequence*>(data);
}

// As a VST 2 host resumes the effect: the host's latency is unknown here,
// which the engine takes as the smallest display delay.
void CorvaneLv2::activate() {
    engine_.prepare(sampleRate_, 0);
    time_.reset(engine_.sampleRate());
}

void CorvaneLv2::deactivate() { engine_.reset(); }

// The first run passes on every port, as a VST 2 host sends a whole program
// (a preset, a restored session) to a new effect; later runs pass on the
// ports that changed.
void CorvaneLv2::applyChangedPorts() {
    for (int i = 0; i < param::kNumParams; ++i) {
        if (!parameterPorts_[i]) continue;
        const float value = *parameterPorts_[i];
        // Compared bit for bit: a NaN on the port is passed on once, like any
        // other new value (the engine ignores it).
        if (!firstRun_ && std::memcmp(&value, &applied_[i], sizeof value) == 0) continue;
        applied_[i] = value;
        engine_.setParameter(i, normalisedFromPort(i, value));
    }
    firstRun_ = false;
}

void CorvaneLv2::midiMessage(const unsigned char* bytes, unsigned size) {
    if (size >= 3) engine_.midiControlChange(bytes[0], bytes[1], bytes[2]);
}

void CorvaneLv2::timePosition(const TimePosition& position, int frameOffset) { time_.receive(position, frameOffset); }

// The tempo the editor sets when the host gives none. The editor shows it on
// its own readout; the instance's readout stays on the delay.
void CorvaneLv2::editorTempo(float x) {
    if (!std::isfinite(x)) return;
    engine_.setTempoFromEditor(x);
    engine_.clearTempoShown();
}

void CorvaneLv2::run(unsigned frames) {
    // Changes take effect at the block start, as a VST 2 host's parameter
    // changes and events do before its process call.
    applyChangedPorts();
    events_.read(eventsIn_, *this);
    events_.read(timeIn_, *this);
    const int n = static_cast<int>(frames);
    if (audioIn_[0] && audioIn_[1] && audioOut_[0] && audioOut_[1]) engine_.process(audioIn_, audioOut_, n);
    time_.advance(n);
    writeDisplays();
}

void CorvaneLv2::writeDisplays() {
    const float values[kDisplayCount] = {
        engine_.getEnvelopePeak(),
        std::sin(engine_.getLfoDisplayPhase()) * 0.5f + 0.5f,
        engine_.getClockLed() ? 1.0f : 0.0f,
        static_cast<float>(engine_.getDisplayDelay(false)),
        engine_.getTempo(),
    };
    engine_.resetEnvelopePeak();
    for (int i = 0; i < kDisplayCount; ++i)
        if (displays_[i]) *displays_[i] = values[i];
}

}  // namespace corvane::lv2
