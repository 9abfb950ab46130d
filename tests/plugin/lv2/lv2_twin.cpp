/*
 * Runs an LV2 instance and the VST 2 module side by side on one input so their outputs can be
 * compared. create() makes both at rate_, and loadProgram() and setPort() change their state.
 * start() activates both, then block() or runAll() advance the shared cursor at_. Before each run,
 * block() forwards to the VST 2 side any port value that differs from sent_, together with the
 * queued MIDI, then both process the same slice. expectSameOutput() compares the full buffers bit
 * for bit.
 */
#include "tests/plugin/lv2/lv2_twin.h"

#include <cmath>
#include <cstring>

#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

void Lv2Twin::create(lv2host::InstanceOptions options) {
    options.sampleRate = rate_;
    lv2_.emplace(world_, kPluginUri, options);
    ASSERT_TRUE(lv2_->valid());
    ASSERT_TRUE(vst_.load(corvaneModulePath())) << vst_.error();
    vst_.sampleRate = rate_;
    // The input is made only once and kept across later create() calls; the outputs are sized
    // again on every create(), so each pass starts from fresh buffers.
    if (input_.frames() == 0) input_ = echoTestSignal(66150);
    lv2Out_ = StereoBuffer(input_.frames());
    vstOut_ = StereoBuffer(input_.frames());
}

void Lv2Twin::loadProgram(int program) {
    char uri[128];
    std::snprintf(uri, sizeof uri, "%s#program%02d", kPluginUri, program);
    ASSERT_TRUE(lv2_->applyPreset(uri));
    vst_.dispatch(vst2::effSetProgram, 0, program);
    // setProgram has applied every value, as the first run does.
    for (int i = 0; i < param::kNumParams; ++i) sent_[i] = lv2_->control(kParameters[i].symbol);
    firstBlock_ = false;
}

void Lv2Twin::start() {
    lv2_->activate();
    // The rate and block size are set before mains on, which is when the module starts processing.
    vst_.dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate_));
    vst_.dispatch(vst2::effSetBlockSize, 0, 512);
    vst_.dispatch(vst2::effMainsChanged, 0, 1);
}

void Lv2Twin::stop() {
    lv2_->deactivate();
    vst_.dispatch(vst2::effMainsChanged, 0, 0);
}

void Lv2Twin::setPort(int parameter, float portValue) { lv2_->control(kParameters[parameter].symbol) = portValue; }

void Lv2Twin::controlChange(std::uint8_t status, std::uint8_t controller, std::uint8_t value) {
    lv2_->midi(status, controller, value);
    midi_.push_back({status, controller, value});
}

void Lv2Twin::setTempo(double quarterBpm) {
    lv2host::Position position;
    position.beatsPerMinute = quarterBpm;
    lv2_->timePosition(position);
    vst_.tempo = quarterBpm;
}

void Lv2Twin::block(int frames) {
    for (int i = 0; i < param::kNumParams; ++i) {
        const float value = lv2_->control(kParameters[i].symbol);
        // The comparison is by bytes, so a NaN written to a port (never equal to itself under ==)
        // is forwarded once and not on every block.
        if (!firstBlock_ && std::memcmp(&value, &sent_[i], sizeof value) == 0) continue;
        sent_[i] = value;
        // Port values are in the port's own units; normalisedFromPort() turns them into the VST 2
        // parameter's value.
        vst_.setParameter(i, normalisedFromPort(i, value));
    }
    firstBlock_ = false;
    // Each queued message goes in a list of its own before processReplacing, so the VST 2 side
    // gets it at the block's start; the LV2 side got the same bytes in controlChange().
    for (const auto& m : midi_) {
        vst2::VstMidiEvent event{};
        event.type = vst2::kVstMidiType;
        event.byteSize = sizeof event;
        for (int b = 0; b < 3; ++b) event.midiData[b] = static_cast<char>(m[b]);
        vst2::VstEvents list{};
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
        vst_.dispatch(vst2::effProcessEvents, 0, 0, &list);
    }
    midi_.clear();

    // The last block is cut to what remains, e.g. 1024 asked with 614 frames left runs 614;
    // block(0) runs both sides with zero frames.
    const int n = std::min(frames, input_.frames() - at_);
    lv2_->run(input_.left.data() + at_, input_.right.data() + at_, lv2Out_.left.data() + at_,
              lv2Out_.right.data() + at_, static_cast<std::uint32_t>(n));
    // The pointers are offset by at_ into the full-length buffers, so both outputs land on the
    // same frames.
    float* in[2] = {input_.left.data() + at_, input_.right.data() + at_};
    float* out[2] = {vstOut_.left.data() + at_, vstOut_.right.data() + at_};
    vst_.processReplacing(in, out, n);
    at_ += n;
}

void Lv2Twin::runAll(int blockSize) {
    while (at_ < input_.frames()) block(blockSize);
}

void Lv2Twin::expectSameOutput(const char* context) const {
    ASSERT_EQ(lv2Out_.frames(), vstOut_.frames());
    for (int i = 0; i < lv2Out_.frames(); ++i) {
        // Bit for bit (NaN would compare unequal to itself).
        if (std::memcmp(&lv2Out_.left[i], &vstOut_.left[i], sizeof(float)) != 0 ||
            std::memcmp(&lv2Out_.right[i], &vstOut_.right[i], sizeof(float)) != 0) {
            // Only the first differing frame is reported, then the check stops.
            ADD_FAILURE() << context << ": first difference at frame " << i << ": LV2 " << lv2Out_.left[i] << "/"
                          << lv2Out_.right[i] << ", VST 2 " << vstOut_.left[i] << "/" << vstOut_.right[i];
            return;
        }
    }
}

// Plucks with decaying partials, different on the two sides, and a noise
// burst: enough to show any difference in the echo, its modulation and mix.
StereoBuffer echoTestSignal(int frames) {
    StereoBuffer signal(frames);
    // The noise generator has a fixed seed, so every call gives the same signal.
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        // A pluck starts every 11025 frames; its envelope exp(-n/1500) has fallen to about 0.37
        // after 1500 frames.
        const int inPluck = i % 11025;
        const float envelope = std::exp(-static_cast<float>(inPluck) / 1500.0f);
        signal.left[i] = 0.5f * envelope * std::sin(0.031f * static_cast<float>(i));
        signal.right[i] = 0.4f * envelope * std::sin(0.047f * static_cast<float>(i) + 1.0f);
        // The 1999-frame burst after the midpoint is on the left only: noise >> 8 keeps 24 bits,
        // and / 2^24 - 0.5 puts it in [-0.5, 0.5).
        if (i > frames / 2 && i < frames / 2 + 2000) {
            noise = noise * 1664525u + 1013904223u;
            signal.left[i] += static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        }
    }
    return signal;
}

}  // namespace corvane::lv2
