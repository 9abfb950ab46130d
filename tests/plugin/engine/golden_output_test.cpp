// Golden output: every factory program at 44.1 and 96 kHz, from noise, a
// tone and silence, through three scenes (automation and a program switch;
// a host tempo change in clock mode; a loop freeze), rendered through the
// VST 2 entry point. The FNV-1a hash of each run's output bits must equal the
// one recorded in golden_hashes.h: any change of the audio, however small,
// shows here. On a mismatch the test prints the whole table of actual hashes
// in the header's own form, so that a deliberate change can replace it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "hostkit/portable_noise.h"
#include "plugin/engine/parameters.h"
#include "tests/plugin/engine/golden_hashes.h"
#include "tests/support/corvane/control_change.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

namespace {

using namespace param;
using golden::kInputs;
using golden::kPrograms;
using golden::kRates;
using golden::kScenes;

constexpr int kRateValues[kRates] = {44100, 96000};
constexpr const char* kInputNames[kInputs] = {"noise", "tone", "silence"};
constexpr const char* kSceneNames[kScenes] = {"automation", "clock tempo", "loop freeze"};
// Blocks of changing length, so that smoothing and block-end work meet
// every kind of block.
constexpr int kBlockSizes[] = {512, 128, 333, 64, 1000, 7};

// Inputs made only of basic float and integer arithmetic, so that every
// platform feeds the engine the same bits (the standard library's
// distributions and sin differ between implementations).
class InputSource {
public:
    explicit InputSource(int kind) : kind_(kind) {}
    float next() {
        switch (kind_) {
        case 0:
            return noise_.next();
        case 1: {  // a sine of 0.005 cycles per sample, amplitude 0.5, by recursion
            const double value = tone_[0];
            const double following = 1.9990131207314632 * tone_[0] - tone_[1];
            tone_[1] = tone_[0];
            tone_[0] = following;
            return static_cast<float>(value);
        }
        default:
            return 0.0f;
        }
    }

private:
    int kind_;
    hostkit::PortableNoise noise_;
    double tone_[2] = {0.0, -0.015705379539064146};  // s[0], s[-1]
};

struct Block {
    double start, end;  // seconds
    bool at(double seconds) const { return start <= seconds && seconds < end; }
    bool during(double from, double to) const { return start >= from && start < to; }
    // Where the block starts within [from, to), from 0 to 1.
    float progress(double from, double to) const { return static_cast<float>((start - from) / (to - from)); }
};

void sendControlChange(hostkit::Host& host, int controller, int value) {
    ControlChange cc(controller, value);
    host.dispatch(vst2::effProcessEvents, 0, 0, &cc.list);
}

float toggled(hostkit::Host& host, int index) { return host.getParameter(index) == 0.0f ? 1.0f : 0.0f; }

// Parameter automation, MIDI controllers and a program switch.
void automationScene(hostkit::Host& host, const Block& b, int program) {
    if (b.during(0.2, 0.5)) {
        const float u = b.progress(0.2, 0.5);
        host.setParameter(kMix, 0.2f + 0.6f * u);
        host.setParameter(kFbck, 0.3f + 0.5f * u);
        host.setParameter(kDepth, 0.8f * u);
        host.setParameter(kManVCO, 0.3f + 0.4f * u);
        host.setParameter(kWaveform, u);
        host.setParameter(kRate, 0.2f + 0.6f * u);
        host.setParameter(kInput, 0.4f + 0.2f * u);
        host.setParameter(kOutput, 0.45f + 0.1f * u);
    }
    if (b.at(0.3)) {
        host.setParameter(kDlyTime, delayTimeValue(250));
        for (int index : {kDlyInv, kFbInv, kHiCut, kDlyx2}) host.setParameter(index, toggled(host, index));
    }
    if (b.at(0.35)) {
        sendControlChange(host, 104, 90);  // Mix
        sendControlChange(host, 106, 70);  // DlyTime fine adjust
        sendControlChange(host, 115, 40);  // Rate
    }
    if (b.at(0.5)) host.dispatch(vst2::effSetProgram, 0, (program + 7) % kPrograms);
}

// Clock mode at 1/8 of a whole note while the host's tempo moves.
void clockTempoScene(hostkit::Host& host, const Block& b, int /*program*/) {
    if (b.at(0.1)) {
        host.setParameter(kDlyClk, 1.0f);
        host.setParameter(kNum, 0.5f / 5.0f);
        host.setParameter(kDen, 5.5f / 13.0f);
    }
    if (b.at(0.5)) host.tempo = 100.0;
    if (b.at(0.75)) host.tempo = 137.5;
}

// The loop freeze: captured, looped (ignoring a delay change, following the
// output level) and released.
void loopFreezeScene(hostkit::Host& host, const Block& b, int /*program*/) {
    if (b.at(0.3)) host.setParameter(kRptInf, 1.0f);
    if (b.at(0.8)) host.setParameter(kDlyTime, delayTimeValue(40));
    if (b.at(0.9)) host.setParameter(kOutput, 0.6f);
    if (b.at(1.1)) host.setParameter(kRptInf, 0.0f);
}

using Scene = void (*)(hostkit::Host&, const Block&, int);
constexpr Scene kSceneSteps[kScenes] = {automationScene, clockTempoScene, loopFreezeScene};
constexpr double kSceneSeconds[kScenes] = {0.9, 1.0, 1.3};

class Fnv1a64 {
public:
    void add(float sample) {
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof sample);
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash_ ^= (bits >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

std::uint64_t render(int rateIndex, int program, int scene, int input) {
    hostkit::Host host;
    if (!host.load(corvaneModulePath())) {
        ADD_FAILURE() << host.error();
        return 0;
    }
    host.recordCalls = false;
    const int rate = kRateValues[rateIndex];
    double tempo = 120.0, position = 0.0;
    host.tempo = tempo;
    host.ppqPos = position;
    host.start(static_cast<float>(rate), 512);
    host.dispatch(vst2::effSetProgram, 0, program);

    InputSource source(input);
    Fnv1a64 hash;
    const int frames = static_cast<int>(kSceneSeconds[scene] * rate);
    std::vector<float> in[2], out[2];
    for (int at = 0, block = 0; at < frames; ++block) {
        const int n = std::min(kBlockSizes[block % std::size(kBlockSizes)], frames - at);
        const Block b{static_cast<double>(at) / rate, static_cast<double>(at + n) / rate};
        kSceneSteps[scene](host, b, program);
        for (int c = 0; c < 2; ++c) {
            in[c].resize(static_cast<std::size_t>(n));
            out[c].assign(static_cast<std::size_t>(n), 0.0f);
        }
        for (int i = 0; i < n; ++i) {
            in[0][static_cast<std::size_t>(i)] = source.next();
            in[1][static_cast<std::size_t>(i)] = 0.5f * in[0][static_cast<std::size_t>(i)] + 0.1f;
        }
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        host.processReplacing(inputs, outputs, n);
        for (int i = 0; i < n; ++i) {
            hash.add(out[0][static_cast<std::size_t>(i)]);
            hash.add(out[1][static_cast<std::size_t>(i)]);
        }
        // The song position advances at the tempo of the block just played.
        tempo = *host.tempo;
        position += n * tempo / (60.0 * rate);
        host.ppqPos = position;
        at += n;
    }
    host.close();
    return hash.value();
}

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The table in golden_hashes.h's form.
std::string tableText(const golden::HashTable& table) {
    std::string text;
    for (int r = 0; r < kRates; ++r) {
        text += "    {  // " + std::to_string(kRateValues[r]) + " Hz\n";
        for (int p = 0; p < kPrograms; ++p) {
            text += "        {";
            for (int s = 0; s < kScenes; ++s) {
                text += "{";
                for (int i = 0; i < kInputs; ++i) text += hex(table[r][p][s][i]) + (i + 1 < kInputs ? ", " : "");
                text += s + 1 < kScenes ? "}, " : "}";
            }
            text += "},  // program " + std::to_string(p) + "\n";
        }
        text += "    },\n";
    }
    return text;
}

TEST(GoldenOutput, EveryProgramRendersItsRecordedHash) {
    golden::HashTable actual{};
    int mismatches = 0;
    for (int r = 0; r < kRates; ++r)
        for (int p = 0; p < kPrograms; ++p)
            for (int s = 0; s < kScenes; ++s)
                for (int i = 0; i < kInputs; ++i) {
                    actual[r][p][s][i] = render(r, p, s, i);
                    if (actual[r][p][s][i] != golden::kHashes[r][p][s][i]) {
                        ++mismatches;
                        ADD_FAILURE() << kRateValues[r] << " Hz, program " << p << ", " << kSceneNames[s] << ", "
                                      << kInputNames[i] << ": " << hex(actual[r][p][s][i]) << ", recorded "
                                      << hex(golden::kHashes[r][p][s][i]);
                    }
                }
    if (mismatches > 0)
        std::printf("%d of %d golden runs differ; the actual table (%s):\n%s", mismatches,
                    kRates * kPrograms * kScenes * kInputs, golden::kPlatformFamily, tableText(actual).c_str());
}

}  // namespace

}  // namespace corvane
