// corvane-render run as a user runs it: a separate process with the real
// plug-in, judged by its exit code, its messages and the files it leaves.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sndfile.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/tools/corvane-render/run_tool.h"
#include "tools/corvane-render/demo_synth.h"

namespace {

namespace fs = std::filesystem;
using render_test::runTool;
using render_test::ToolRun;

// Decoded audio as libsndfile delivers it: samples interleaved frame by frame, so frame n of
// channel c sits at n times channels plus c.
struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    // Zero channels means an unread file, and it counts as 0 frames.
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float at(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

Audio readAudio(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Audio audio;
    // A file that cannot be opened gives rate 0 and channels 0, which the tests' channel asserts
    // catch.
    if (!file) return audio;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    return audio;
}

void writeWav(const fs::path& path, const Audio& audio) {
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = audio.channels;
    // Float samples, so the written test signal reaches the tool without rounding.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // On failure the ASSERT returns from this function only, and the calling test goes on.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, audio.samples.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

// Two different tones, so that a swapped or dropped channel shows.
Audio testTones(int rate, int channels, double seconds) {
    Audio audio{rate, channels, {}};
    // The frame count is truncated: 0.25 s at 48000 Hz is 12000 frames.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        audio.samples.push_back(static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * t)));
        // Any channel count other than 2 gives a single tone, one sample per frame.
        if (channels == 2) audio.samples.push_back(static_cast<float>(-0.25 * std::sin(2.0 * M_PI * 660.0 * t)));
    }
    return audio;
}

// Names only, one level deep: the tests compare the set before and after a run.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

class RenderCli : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised tests have names like "Table/RenderCliDemo" and ".../0"; the slashes would
        // make nested folders.
        std::replace(name.begin(), name.end(), '/', '-');
        // The pid keeps concurrent runs of this program apart; remove_all clears whatever an
        // earlier run of the same pid left.
        dir_ = fs::temp_directory_path() / ("corvane-render-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ToolRun run(const std::vector<std::string>& args, const std::function<bool()>& interruptWhen = {}) {
        // The tests name inputs and outputs relative to dir_ and look for results there, so they
        // depend on runTool running the tool in that folder.
        return runTool(args, dir_.string(), interruptWhen);
    }

    fs::path dir_;
};

// --- the demo ---------------------------------------------------------------

struct DemoCase {
    std::vector<std::string> args;
    const char* output;
    int rate;
    double tail;
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << joined(c.args); }

class RenderCliDemo : public RenderCli, public testing::WithParamInterface<DemoCase> {};

TEST_P(RenderCliDemo, RendersFiniteAudioWithAnEchoTail) {
    const DemoCase& c = GetParam();
    const ToolRun r = run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // No input was given, so the tool says it renders the built-in demo.
    EXPECT_NE(r.out.find("built-in demo"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("Rendered ") + (c.tail == 1.0 ? "7.00" : "6.50") + " s to " + c.output),
              std::string::npos)
        << r.out;

    const Audio audio = readAudio(dir_ / c.output);
    ASSERT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.rate, c.rate);
    const auto demoFrames = static_cast<std::size_t>(render::kDemoSeconds * c.rate);
    // The file holds exactly the demo followed by the tail: with --tail 1 at 44100 Hz that is the
    // demo's frames plus 44100.
    ASSERT_EQ(audio.frames(), demoFrames + static_cast<std::size_t>(c.tail * c.rate));
    float peak = 0.0f;
    double tailEnergy = 0.0;
    for (std::size_t n = 0; n < audio.frames(); ++n)
        for (int ch = 0; ch < 2; ++ch) {
            const float s = audio.at(n, ch);
            ASSERT_TRUE(std::isfinite(s)) << "frame " << n;
            peak = std::max(peak, std::fabs(s));
            // Only frames after the demo count towards the tail's energy.
            if (n >= demoFrames) tailEnergy += static_cast<double>(s) * s;
        }
    EXPECT_GT(peak, 0.1f);
    // The demo's last note has ended by the tail; what is heard there is the echo.
    const double tailRms = std::sqrt(tailEnergy / (2.0 * static_cast<double>(audio.frames() - demoFrames)));
    EXPECT_GT(tailRms, 1e-3);
    // Exactly one file: no temporary file is left beside the output.
    EXPECT_EQ(filesIn(dir_), std::set<std::string>{c.output});
}

INSTANTIATE_TEST_SUITE_P(Table, RenderCliDemo,
                         testing::Values(DemoCase{{"--tail", "1"}, "corvane-demo.wav", 44100, 1.0},
                                         DemoCase{{"-r", "22050", "-b", "64", "--tail", "0.5", "-o", "demo.flac", "-p",
                                                   "fourforty slow", "--tempo", "90"},
                                                  "demo.flac",
                                                  22050,
                                                  0.5}));

// --- a file round trip ------------------------------------------------------

struct RoundTripCase {
    int channels;
    const char* output;  // empty: the default name
    const char* expectedName;
    // 1e-6 for float WAV; for 24-bit FLAC it is two steps of 1/2^23.
    float tolerance;  // the output format's resolution
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.channels << " channels to " << c.expectedName; }

class RenderCliRoundTrip : public RenderCli, public testing::WithParamInterface<RoundTripCase> {};

// With Power off at 0 dB input gain the effect passes its input unchanged, so what comes
// back is the input itself: every frame, both channels, in order, at the file's rate.
TEST_P(RenderCliRoundTrip, PowerOffGivesTheInputBackFollowedByTheTail) {
    const RoundTripCase& c = GetParam();
    // 0.25 s at 48000 Hz is 12000 frames; with the 0.5 s tail the render is 0.75 s, as the
    // expected message says.
    const Audio input = testTones(48000, c.channels, 0.25);
    writeWav(dir_ / "in.wav", input);
    std::vector<std::string> args{"in.wav", "-p", "8th fast tape", "-s", "Power=0", "--tail", "0.5"};
    if (*c.output) args.insert(args.end(), {"-o", c.output});
    const ToolRun r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("Rendered 0.75 s to ") + (*c.output ? c.output : c.expectedName)),
              std::string::npos)
        << r.out;
    // With an input file the output must never mention the demo.
    EXPECT_EQ(r.out.find("demo"), std::string::npos);

    const Audio output = readAudio(dir_ / c.expectedName);
    ASSERT_EQ(output.channels, 2);
    EXPECT_EQ(output.rate, 48000);
    // The tail is 0.5 s at 48000 Hz, 24000 frames, all expected to be silent.
    ASSERT_EQ(output.frames(), input.frames() + 24000);
    for (std::size_t n = 0; n < output.frames(); ++n) {
        const bool inInput = n < input.frames();
        const float left = inInput ? input.at(n, 0) : 0.0f;
        // For a mono input channels minus 1 is 0, so both output channels must equal the one input
        // channel.
        const float right = inInput ? input.at(n, input.channels - 1) : 0.0f;
        ASSERT_NEAR(output.at(n, 0), left, c.tolerance) << "frame " << n;
        ASSERT_NEAR(output.at(n, 1), right, c.tolerance) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RenderCliRoundTrip,
                         testing::Values(RoundTripCase{1, "", "in-corvane.wav", 1e-6f},
                                         RoundTripCase{2, "out.wav", "out.wav", 1e-6f},
                                         RoundTripCase{2, "out.flac", "out.flac", 2.0f / (1 << 23)}));

// --- clipping ---------------------------------------------------------------

// Input and Output at their maximum push a loud input far above full scale. The 24-bit
// FLAC cuts those samples off and the closing line counts them; the float WAV keeps
// them and says nothing of clipping. Both renders are the same samples, so the count
// must be exactly the float file's samples above 1.
TEST_F(RenderCli, IntegerOutputReportsClippedSamplesAndFloatOutputKeepsThem) {
    Audio loud = testTones(44100, 2, 0.25);
    // The tones peak at 0.5 and 0.25, so the input peaks at 0.9 and 0.45, under full scale before
    // the gains.
    for (float& sample : loud.samples) sample *= 1.8f;
    writeWav(dir_ / "loud.wav", loud);
    const std::vector<std::string> settings{"-s", "Input=1", "-s", "Output=1", "--tail", "0"};
    auto runTo = [&](const char* output) {
        std::vector<std::string> args{"loud.wav", "-o", output};
        args.insert(args.end(), settings.begin(), settings.end());
        return run(args);
    };

    const ToolRun asFloat = runTo("kept.wav");
    ASSERT_EQ(asFloat.exitCode, 0) << asFloat.err;
    EXPECT_EQ(asFloat.out.find("CLIPPED"), std::string::npos) << asFloat.out;
    const Audio kept = readAudio(dir_ / "kept.wav");
    const auto above =
        std::count_if(kept.samples.begin(), kept.samples.end(), [](float sample) { return std::fabs(sample) > 1.0f; });
    ASSERT_GT(above, 0);

    const ToolRun asFlac = runTo("cut.flac");
    ASSERT_EQ(asFlac.exitCode, 0) << asFlac.err;
    EXPECT_NE(asFlac.out.find("CLIPPED: " + std::to_string(above) + " samples were above 0 dBFS (peak "),
              std::string::npos)
        << asFlac.out;
    // The message must also point to the ways out: the format used, a float WAV, and a lower
    // Output.
    for (const char* advice : {"24-bit FLAC", "float WAV (.wav)", "lower Output"})
        EXPECT_NE(asFlac.out.find(advice), std::string::npos) << advice << " in " << asFlac.out;
    const Audio cut = readAudio(dir_ / "cut.flac");
    // Every sample of the integer file is within full scale.
    for (const float sample : cut.samples) ASSERT_LE(std::fabs(sample), 1.0f);
}

// --- the host tempo ---------------------------------------------------------

struct TempoCase {
    const char* tempo;
    std::size_t echoFrame;  // an eighth note at that tempo in whole ms, plus the tape's 3-sample lag
};

void PrintTo(const TempoCase& c, std::ostream* os) { *os << c.tempo << " BPM"; }

class RenderCliTempo : public RenderCli, public testing::WithParamInterface<TempoCase> {};

// "8th fast tape" takes its delay from the tempo clock, so the tempo the renderer
// answers to the plug-in's time requests decides where the echo of an impulse lands.
TEST_P(RenderCliTempo, PlacesTheClockedEcho) {
    // One second of silence at 44100 Hz with a single impulse at frame 0.
    Audio impulse{44100, 1, std::vector<float>(44100, 0.0f)};
    impulse.samples[0] = 0.5f;
    writeWav(dir_ / "impulse.wav", impulse);
    // Mix at 1 and feedback at 0 leave a single echo whose position depends only on the tempo.
    const ToolRun r = run({"impulse.wav", "-o", "echo.wav", "-p", "8th fast tape", "-s", "Mix=1", "-s", "Fbck=0",
                           "--tempo", GetParam().tempo, "--tail", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Audio echo = readAudio(dir_ / "echo.wav");
    ASSERT_EQ(echo.frames(), 44100u);
    std::size_t loudest = 0;
    // The search starts at frame 1000, past the dry impulse.
    for (std::size_t n = 1000; n < echo.frames(); ++n)  // past the dry impulse
        if (std::fabs(echo.at(n, 0)) > std::fabs(echo.at(loudest, 0))) loudest = n;
    // The echo may land 2 frames either side of the expected frame.
    EXPECT_NEAR(static_cast<double>(loudest), static_cast<double>(GetParam().echoFrame), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Table, RenderCliTempo,
                         testing::Values(TempoCase{"120", 11025 + 3}, TempoCase{"60", 22050 + 3},
                                         TempoCase{"90", 14685 + 3}));

// --- listing ----------------------------------------------------------------

TEST_F(RenderCli, ListShowsProgramsAndDisplayTextsOfTheChosenProgram) {
    // The program is given in upper case, so the lookup by name must ignore case.
    const ToolRun r = run({"--list", "-p", "8TH FAST TAPE"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* expected :
         {"wiper", "16th slapback", "1  8th fast tape  (current)", "Dly<>Clk   clk", "DlyTime    250 ", "Fbck"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << " in\n" << r.out;
    // Listing writes nothing to the folder.
    EXPECT_TRUE(filesIn(dir_).empty());
}

TEST_F(RenderCli, EditorPictureIsAPngOfThePanelAndNoAudio) {
    const ToolRun r = run({"--editor-png", "panel.png", "-p", "wow tape"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(filesIn(dir_), std::set<std::string>{"panel.png"});
    std::ifstream png(dir_ / "panel.png", std::ios::binary);
    char header[24] = {};
    png.read(header, sizeof header);
    // Bytes 1 to 3 of the PNG signature spell PNG.
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // PNG stores its numbers most significant byte first.
    auto bigEndian = [&header](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    // The IHDR chunk holds the image's width at byte 16 and its height at byte 20; the panel must
    // be 870 by 85.
    EXPECT_EQ(bigEndian(16), 870u);
    EXPECT_EQ(bigEndian(20), 85u);
}

// --- bad input --------------------------------------------------------------

struct BadRun {
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const BadRun& c, std::ostream* os) { *os << joined(c.args); }

class RenderCliRejects : public RenderCli, public testing::WithParamInterface<BadRun> {};

TEST_P(RenderCliRejects, WithAMessageAndWithoutAnOutputFile) {
    // Every case finds the same files: a good input, an empty one, one at 250000 Hz, and a text
    // file named .wav.
    writeWav(dir_ / "in.wav", testTones(44100, 2, 0.1));
    writeWav(dir_ / "empty.wav", Audio{44100, 2, {}});
    writeWav(dir_ / "toofast.wav", testTones(250000, 1, 0.01));
    std::ofstream(dir_ / "notaudio.wav") << "this is text, not audio\n";
    const std::set<std::string> before = filesIn(dir_);

    const ToolRun r = run(GetParam().args);
    EXPECT_NE(r.exitCode, 0);
    // A code of 128 or above is taken as the tool ending on a signal rather than exiting with an
    // error.
    EXPECT_LT(r.exitCode, 128) << "the tool crashed: " << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // A rejected run leaves the folder exactly as it was, with no partial output.
    EXPECT_EQ(filesIn(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RenderCliRejects,
                         testing::Values(BadRun{{"missing.wav"}, "no such file"},
                                         BadRun{{"notaudio.wav"}, "not an audio format"}, BadRun{{"."}, "is a folder"},
                                         BadRun{{"empty.wav", "--tail", "0"}, "nothing to render"},
                                         BadRun{{"toofast.wav"}, "is at 250000 Hz"},
                                         BadRun{{"in.wav", "-p", "nope"}, "unknown program"},
                                         BadRun{{"in.wav", "-p", "16"}, "there is no program 16"},
                                         BadRun{{"in.wav", "-s", "Volume=0.5"}, "unknown parameter \"Volume\""},
                                         BadRun{{"in.wav", "-s", "Power=0.5"}, "Power is a switch"},
                                         BadRun{{"in.wav", "--tempo", "fast"}, "not a number"},
                                         BadRun{{"in.wav", "-o", "out.mp3"}, ".wav or .flac"},
                                         BadRun{{"in.wav", "--plugin", "missing.so"}, "cannot load the plug-in"},
                                         BadRun{{"in.wav", "--plugin", "notaudio.wav"}, "cannot load the plug-in"},
                                         BadRun{{"in.wav", "-o", "nodir/out.wav"}, "cannot write nodir/out.wav"},
                                         BadRun{{"in.wav", "--rate", "48000"}, "demo only"}));

TEST_F(RenderCli, InterruptedRenderLeavesNoFile) {
    // Interrupted once it is writing: its temporary file exists.
    const auto writing = [this] {
        for (const std::string& name : filesIn(dir_))
            if (name.rfind("long.wav.", 0) == 0) return true;
        return false;
    };
    // A 3000 s tail makes the render long enough to be interrupted while it writes.
    const ToolRun r = run({"--tail", "3000", "-o", "long.wav"}, writing);
    // 130 is the code shells use for a process ended by SIGINT.
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_NE(r.err.find("interrupted; long.wav was not written"), std::string::npos) << r.err;
    // Neither long.wav nor its temporary file remains.
    EXPECT_TRUE(filesIn(dir_).empty());
}

}  // namespace
