#include "plugin/lv2/editor_mirror.h"

#include <algorithm>
#include <cmath>

#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

EditorMirror::EditorMirror() : CorvaneEffect(&EditorMirror::hostCallback) {}

// The instance's tempo as time information: a block of no frames lets the
// mirror's clock take it, exactly as the instance's clock did.
vst2::IntPtr VST2_CALL EditorMirror::hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32,
                                                  vst2::IntPtr value, void*, float) {
    if (opcode == vst2::audioMasterVersion) return 2400;
    if (opcode != vst2::audioMasterGetTime || !effect || !(value & vst2::kVstTempoValid)) return 0;
    auto* mirror = static_cast<EditorMirror*>(static_cast<vstbase::AudioEffect*>(effect->object));
    if (mirror->hostTempo_ <= 0.0f) return 0;
    mirror->timeInfo_.tempo = mirror->hostTempo_;
    mirror->timeInfo_.flags = vst2::kVstTempoValid;
    return reinterpret_cast<vst2::IntPtr>(&mirror->timeInfo_);
}

void EditorMirror::displayChanged(int port, float value) {
    if (!std::isfinite(value)) return;
    switch (port) {
    case kLevelOut:
        peak_ = peakReset_ ? value : std::max(peak_, value);
        peakReset_ = false;
        break;
    case kOscillatorOut:
        lfoPhase_ = std::asin(std::clamp(value * 2.0f - 1.0f, -1.0f, 1.0f));
        break;
    case kClockPulseOut:
        clockPulse_ = value != 0.0f;
        break;
    case kDelayReadoutOut:
        readout_ = static_cast<int>(value);
        break;
    case kTempoOut:
        if (value != hostTempo_) {
            hostTempo_ = value;
            float* none[2] = {nullptr, nullptr};
            processReplacing(none, none, 0);
        }
        break;
    default:
        break;
    }
}

int EditorMirror::getDisplayDelay(bool raw) const {
    // The tempo the editor's own drag has just set shows as in the VST 2 build.
    if (raw || tempoShown()) return CorvaneEffect::getDisplayDelay(raw);
    return readout_;
}

}  // namespace corvane::lv2
