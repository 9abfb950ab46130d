// corvane-render: renders an audio file, or a built-in demo, through the
// Corvane plug-in loaded through its VST 2 entry point as a host would.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

#include "default_plugin.h"
#include "guikit/png_export.h"
#include "plugin/shell/editor_snapshot.h"
#include "tools/corvane-render/audio_file.h"
#include "tools/corvane-render/demo_synth.h"
#include "tools/corvane-render/options.h"
#include "tools/corvane-render/plugin_session.h"
#include "tools/corvane-render/progress.h"
#include "tools/corvane-render/render_loop.h"

namespace {

using namespace render;

// The demo plays through the dotted-eighth tape echo unless a program is chosen.
constexpr int kDemoProgram = 3;

// Exit codes: 1 when a run fails, 2 for bad command-line usage, and kExitInterrupted when a render
// ends with an error after a stop signal.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// Written only by the signal handler and polled by renderThrough through a pointer. volatile
// sig_atomic_t is the type a handler may write to.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// Prints to stderr with the tool's name in front and returns 1, so callers can write return
// fail(...).
int fail(const std::string& message) {
    std::fprintf(stderr, "corvane-render: %s\n", message.c_str());
    return kExitFailure;
}

// Chooses the program and sets the parameters the options ask for.
bool configure(PluginSession& session, const RenderOptions& options, std::string& error) {
    // An explicit program wins. With no program and no input file, kDemoProgram is chosen only
    // when the plug-in has more programs than that. Parameters are set after the program, so -s
    // values override what the program set.
    if (options.program) {
        const int program = session.findProgram(*options.program, error);
        if (program < 0) return false;
        session.setProgram(program);
    } else if (options.input.empty() && session.numPrograms() > kDemoProgram) {
        session.setProgram(kDemoProgram);
    }
    for (const ParameterSetting& setting : options.parameters)
        if (!session.setParameter(setting, error)) return false;
    return true;
}

int run(const RenderOptions& options) {
    std::string error;
    std::unique_ptr<AudioFileReader> reader;
    // The default or --rate is kept only for the demo. An input file's own rate replaces it;
    // parseOptions already rejects --rate together with an input.
    int sampleRate = options.sampleRate.value_or(kDefaultSampleRate);
    if (!options.input.empty()) {
        reader = AudioFileReader::open(options.input, error);
        if (!reader) return fail(error);
        sampleRate = reader->sampleRate();
        if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
            return fail(options.input + " is at " + std::to_string(sampleRate) + " Hz; Corvane runs at " +
                        std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz");
    }

    PluginSession session;
    const std::string pluginPath = options.pluginPath.empty() ? CORVANE_DEFAULT_PLUGIN : options.pluginPath;
    if (!session.load(pluginPath, error)) return fail(error);
    // The session is started and configured before the one-shot actions, so --list and
    // --editor-png show the chosen program and parameters.
    session.start(sampleRate, options.blockSize);
    if (!configure(session, options, error)) return fail(error);

    // One-shot actions on the configured plug-in end the run here, before any output exists.
    if (options.list) {
        std::fputs(session.describe().c_str(), stdout);
        return 0;
    }
    if (!options.editorPng.empty()) {
        const guikit::PixelBuffer picture = corvane::renderEditorOf(*session.host().effect());
        if (picture.width == 0 || !guikit::writePng(options.editorPng, picture))
            return fail("cannot write the editor picture to " + options.editorPng);
        std::printf("Wrote the editor (%d x %d) to %s\n", picture.width, picture.height, options.editorPng.c_str());
        return 0;
    }

    // demo is declared before source, so it is destroyed after the MemorySource that refers to it.
    std::optional<StereoBuffer> demo;
    std::unique_ptr<AudioSource> source;
    long long sourceFrames = 0;
    if (reader) {
        sourceFrames = reader->frames();
        source = std::move(reader);
    } else {
        demo = synthesiseDemo(sampleRate);
        sourceFrames = demo->frames();
        source = std::make_unique<MemorySource>(*demo);
    }
    const RenderSettings settings{sampleRate, options.blockSize,
                                  static_cast<long long>(options.tailSeconds * sampleRate), options.tempo};
    if (sourceFrames + settings.tailFrames <= 0) return fail("nothing to render: the input is empty and --tail is 0");

    const std::string output = options.output.empty() ? defaultOutputPath(options.input) : options.output;
    if (demo) {
        const auto program = static_cast<int>(session.host().dispatch(vst2::effGetProgram));
        std::printf(
            "No input file: rendering the built-in demo (%.0f s of plucked strings, drums and a melody, "
            "plus %.1f s of echo tail) through program %d \"%s\" to %s\n",
            kDemoSeconds, options.tailSeconds, program, session.programName(program).c_str(), output.c_str());
        std::fflush(stdout);
    }
    // Dereferencing is valid here: parseOptions accepts only .wav or .flac for --output, and
    // defaultOutputPath always ends in .wav.
    auto writer = AudioFileWriter::create(output, *outputFormatFor(output), sampleRate, error);
    if (!writer) return fail(error);

    // The bar goes to whichever of stderr and stdout is a terminal (none when neither is).
    ProgressBar bar(isatty(fileno(stderr)) ? stderr : stdout, sourceFrames + settings.tailFrames, sampleRate);
    const RenderResult result = renderThrough(
        session.host(), *source, settings,
        [&writer](const float* left, const float* right, int frames) { return writer->write(left, right, frames); },
        [&bar](long long done) { bar.update(done); }, &stopRequested);
    bar.finish();
    session.stop();
    if (!result.error.empty()) {
        fail(result.error + "; " + output + " was not written");
        // A stop signal surfaces as an error from the loop. The exit code then tells an interrupt
        // from other failures, and the writer's destructor removes the temporary file.
        return stopRequested ? kExitInterrupted : kExitFailure;
    }
    // The output path exists only after a successful commit. The summary takes the clipped count
    // and the format name from the writer.
    if (!writer->commit(error)) return fail(error);
    const RenderSummary summary{output,
                                result.frames,
                                sampleRate,
                                result.peak,
                                result.wallSeconds,
                                writer->clippedSamples(),
                                writer->formatName()};
    std::printf("%s\n", summaryLine(summary).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is skipped. Usage errors and --help return before any plug-in is loaded.
    const ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "corvane-render: %s\nTry corvane-render --help.\n", parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    // The handlers are installed after parsing, so Ctrl-C during a render asks the loop to stop
    // and lets the temporary file be cleaned up, instead of ending the process at once.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    return run(parsed.options);
}
