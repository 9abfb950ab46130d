#include "tests/plugin/lv2/lv2_twin.h"

#include <cmath>
#include <cstring>

#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

void Lv2Twin::create(lv2host::InstanceOptions options) {
    options.sampleRate = rate;
    lv2.emplace(world, kPluginUri, options);
    ASSERT_TRUE(lv2->valid());
    ASSERT_TRUE(vst.load(corvaneModulePath())) << vst.error();
    vst.sampleRate = rate;
    if (input.frames() == 0) input = echoTestSignal(66150);
    lv2Out = StereoBuffer(input.frames());
    vstOut = StereoBuffer(input.frames());
}

void Lv2Twin::loadProgram(int program) {
    char uri[128];
    std::snprintf(uri, sizeof uri, "%s#program%02d", kPluginUri, program);
    ASSERT_TRUE(lv2->applyPreset(uri));
    vst.dispatch(vst2::effSetProgram, 0, program);
    // setProgram has applied every value, as the first run does.
    for (int i = 0; i < param::kNumParams; ++i) sent_[i] = lv2->control(kParameters[i].symbol);
    firstBlock_ = false;
}

void Lv2Twin::start() {
    lv2->activate();
    vst.dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    vst.dispatch(vst2::effSetBlockSize, 0, 512);
    vst.dispatch(vst2::effMainsChanged, 0, 1);
}

void Lv2Twin::stop() {
    lv2->deactivate();
    vst.dispatch(vst2::effMainsChanged, 0, 0);
}

void Lv2Twin::setPort(int parameter, float portValue) { lv2->control(kParameters[parameter].symbol) = portValue; }

void Lv2Twin::controlChange(std::uint8_t status, std::uint8_t controller, std::uint8_t value) {
    lv2->midi(status, controller, value);
    midi_.push_back({status, controller, value});
}

void Lv2Twin::setTempo(double quarterBpm) {
    lv2host::Position position;
    position.beatsPerMinute = quarterBpm;
    lv2->timePosition(position);
    vst.tempo = quarterBpm;
}

void Lv2Twin::block(int frames) {
    for (int i = 0; i < param::kNumParams; ++i) {
        const float value = lv2->control(kParameters[i].symbol);
        if (!firstBlock_ && std::memcmp(&value, &sent_[i], sizeof value) == 0) continue;
        sent_[i] = value;
        vst.setParameter(i, normalisedFromPort(i, value));
    }
    firstBlock_ = false;
    for (const auto& m : midi_) {
        vst2::VstMidiEvent event{};
        event.type = vst2::kVstMidiType;
        event.byteSize = sizeof event;
        for (int b = 0; b < 3; ++b) event.midiData[b] = static_cast<char>(m[b]);
        vst2::VstEvents list{};
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
        vst.dispatch(vst2::effProcessEvents, 0, 0, &list);
    }
    midi_.clear();

    const int n = std::min(frames, input.frames() - at);
    lv2->run(input.left.data() + at, input.right.data() + at, lv2Out.left.data() + at, lv2Out.right.data() + at,
             static_cast<std::uint32_t>(n));
    float* in[2] = {input.left.data() + at, input.right.data() + at};
    float* out[2] = {vstOut.left.data() + at, vstOut.right.data() + at};
    vst.processReplacing(in, out, n);
    at += n;
}

void Lv2Twin::runAll(int blockSize) {
    while (at < input.frames()) block(blockSize);
}

void Lv2Twin::expectSameOutput(const char* context) const {
    ASSERT_EQ(lv2Out.frames(), vstOut.frames());
    for (int i = 0; i < lv2Out.frames(); ++i) {
        // Bit for bit (NaN would compare unequal to itself).
        if (std::memcmp(&lv2Out.left[i], &vstOut.left[i], sizeof(float)) != 0 ||
            std::memcmp(&lv2Out.right[i], &vstOut.right[i], sizeof(float)) != 0) {
            ADD_FAILURE() << context << ": first difference at frame " << i << ": LV2 " << lv2Out.left[i] << "/"
                          << lv2Out.right[i] << ", VST 2 " << vstOut.left[i] << "/" << vstOut.right[i];
            return;
        }
    }
}

// Plucks with decaying partials, different on the two sides, and a noise
// burst: enough to show any difference in the echo, its modulation and mix.
StereoBuffer echoTestSignal(int frames) {
    StereoBuffer signal(frames);
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        const int inPluck = i % 11025;
        const float envelope = std::exp(-static_cast<float>(inPluck) / 1500.0f);
        signal.left[i] = 0.5f * envelope * std::sin(0.031f * static_cast<float>(i));
        signal.right[i] = 0.4f * envelope * std::sin(0.047f * static_cast<float>(i) + 1.0f);
        if (i > frames / 2 && i < frames / 2 + 2000) {
            noise = noise * 1664525u + 1013904223u;
            signal.left[i] += static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        }
    }
    return signal;
}

}  // namespace corvane::lv2
