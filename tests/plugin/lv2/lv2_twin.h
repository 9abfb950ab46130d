// Corvane built twice, side by side: the LV2 bundle in the lilv test host and
// the VST 2 module in hostkit, driven with the same port values (the VST 2
// one receives their normalised values, only when they changed, as the LV2
// plug-in passes them on), the same MIDI, tempo, song position and blocks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/engine/parameters.h"
#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/lv2/lv2_host.h"

namespace corvane::lv2 {

// Plucks and a noise burst, different on the two sides.
StereoBuffer echoTestSignal(int frames);

class Lv2Twin : public ::testing::Test {
protected:
    // Both instances at `rate`; the LV2 one with the given options.
    void create(lv2host::InstanceOptions options = {});
    // Factory program `program`: as a preset, as a VST 2 program.
    void loadProgram(int program);
    // Activate / resume.
    void start();
    void stop();

    // A parameter's port value (and the VST 2 host's normalised value).
    void setPort(int parameter, float portValue);
    // A control change for both: on the atom port and through processEvents.
    void controlChange(std::uint8_t status, std::uint8_t controller, std::uint8_t value);
    // The host's tempo from the next block on: a time position for the LV2
    // instance, the time information of the VST 2 host.
    void setTempo(double quarterBpm);

    // Runs `frames` frames of the input through both, into lv2Out / vstOut.
    void block(int frames);
    // The whole input in blocks of `blockSize`.
    void runAll(int blockSize);
    void expectSameOutput(const char* context) const;

    lv2host::World world_;
    std::optional<lv2host::Instance> lv2_;
    hostkit::Host vst_;
    double rate_ = 44100.0;
    StereoBuffer input_{0}, lv2Out_{0}, vstOut_{0};
    int at_ = 0;  // frames done

private:
    std::array<float, param::kNumParams> sent_{};  // port values the VST 2 host has been sent
    bool firstBlock_ = true;
    std::vector<std::array<std::uint8_t, 3>> midi_;
};

}  // namespace corvane::lv2
