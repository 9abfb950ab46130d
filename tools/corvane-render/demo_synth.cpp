#include "tools/corvane-render/demo_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "hostkit/portable_noise.h"

namespace render {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeatSeconds = 0.5;  // 120 BPM
constexpr float kDemoPeak = 0.5f;     // -6 dBFS

using Mono = std::vector<float>;

// Full-scale white noise in [-1, 1), the same in every demo.
class Noise {
public:
    float next() { return 2.0f * portable_.next(); }

private:
    hostkit::PortableNoise portable_;
};

double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Karplus-Strong: a noise burst circulating in a damped delay line of one period.
Mono pluck(int rate, int midiNote, double seconds, Noise& noise) {
    const auto period = static_cast<std::size_t>(std::lround(rate / noteFrequency(midiNote)));
    Mono line(std::max<std::size_t>(period, 2));
    for (float& s : line) s = noise.next();
    Mono out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const std::size_t k = n % line.size();
        const float next = line[(k + 1) % line.size()];
        out[n] = line[k];
        line[k] = 0.4985f * (line[k] + next);
    }
    return out;
}

Mono kick(int rate) {
    Mono out(static_cast<std::size_t>(0.4 * rate));
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        phase += 2.0 * kPi * (50.0 + 110.0 * std::exp(-t / 0.03)) / rate;
        out[n] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.18));
    }
    return out;
}

Mono snare(int rate, Noise& noise) {
    Mono out(static_cast<std::size_t>(0.25 * rate));
    float low = 0.0f;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const float white = noise.next();
        low += 0.15f * (white - low);  // the body is the noise minus its low part
        const double tone = 0.5 * std::sin(2.0 * kPi * 185.0 * t) * std::exp(-t / 0.04);
        out[n] = static_cast<float>((white - low) * 0.7 * std::exp(-t / 0.07) + tone);
    }
    return out;
}

Mono hat(int rate, Noise& noise) {
    Mono out(static_cast<std::size_t>(0.06 * rate));
    float previous = 0.0f;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const float white = noise.next();
        out[n] = static_cast<float>((white - previous) * 0.25 * std::exp(-static_cast<double>(n) / rate / 0.012));
        previous = white;
    }
    return out;
}

// A soft organ-like tone: three harmonics, quick attack, exponential decay.
Mono tone(int rate, int midiNote, double seconds) {
    const double f = noteFrequency(midiNote);
    const double attack = 0.005, release = 0.03;
    Mono out(static_cast<std::size_t>((seconds + release) * rate));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        double envelope = std::min(1.0, t / attack) * std::exp(-t / 0.35);
        if (t > seconds) envelope *= 1.0 - (t - seconds) / release;
        const double w = 2.0 * kPi * f * t;
        out[n] = static_cast<float>(envelope * (std::sin(w) + 0.3 * std::sin(2.0 * w) + 0.12 * std::sin(3.0 * w)));
    }
    return out;
}

// Adds a voice at a time in beats, panned from -1 (left) to +1 (right).
void place(StereoBuffer& mix, const Mono& voice, double beat, float gain, float pan) {
    const auto start = static_cast<std::size_t>(beat * kBeatSeconds * mix.sampleRate);
    const auto angle = static_cast<float>((pan + 1.0f) * kPi / 4.0);
    const float left = gain * std::cos(angle), right = gain * std::sin(angle);
    for (std::size_t n = 0; n < voice.size() && start + n < mix.left.size(); ++n) {
        mix.left[start + n] += left * voice[n];
        mix.right[start + n] += right * voice[n];
    }
}

}  // namespace

StereoBuffer synthesiseDemo(int sampleRate) {
    StereoBuffer mix;
    mix.sampleRate = sampleRate;
    mix.left.assign(static_cast<std::size_t>(kDemoSeconds * sampleRate), 0.0f);
    mix.right.assign(mix.left.size(), 0.0f);
    Noise noise;

    // Bar 1: plucked strings in dotted eighths, the last beat left open for the echo.
    const struct {
        double beat;
        int note;
        float pan;
    } plucks[] = {{0.0, 40, -0.4f}, {0.75, 47, 0.3f}, {1.5, 52, -0.2f}, {2.25, 55, 0.4f}};
    for (const auto& p : plucks) place(mix, pluck(sampleRate, p.note, 1.5, noise), p.beat, 0.8f, p.pan);

    // Bar 2: a drum loop, kick and snare in the middle, hats around them, ending on beat 4.
    const Mono kickVoice = kick(sampleRate), snareVoice = snare(sampleRate, noise);
    for (double beat : {4.0, 5.5, 6.0}) place(mix, kickVoice, beat, 1.0f, 0.0f);
    for (double beat : {5.0, 7.0}) place(mix, snareVoice, beat, 0.7f, 0.1f);
    for (int eighth = 0; eighth < 6; ++eighth) place(mix, hat(sampleRate, noise), 4.0 + 0.5 * eighth, 0.8f, 0.5f);

    // Bar 3: a short melodic phrase in eighths, then a held note and the echo.
    const int phrase[] = {69, 72, 76, 74, 72, 69};
    for (int k = 0; k < 6; ++k) place(mix, tone(sampleRate, phrase[k], 0.2), 8.0 + 0.5 * k, 0.35f, -0.3f);
    place(mix, tone(sampleRate, 64, 0.4), 11.0, 0.35f, -0.3f);

    float peak = 0.0f;
    for (std::size_t n = 0; n < mix.left.size(); ++n)
        peak = std::max({peak, std::fabs(mix.left[n]), std::fabs(mix.right[n])});
    const float scale = peak > 0.0f ? kDemoPeak / peak : 1.0f;
    for (std::size_t n = 0; n < mix.left.size(); ++n) {
        mix.left[n] *= scale;
        mix.right[n] *= scale;
    }
    return mix;
}

}  // namespace render
