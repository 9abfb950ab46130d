/*
 * Runs one render from start to end. It reads blocks from the source and, once a read comes back
 * short, pads with silence drawn from the tail budget until that budget is gone. Each block is
 * processed by the plug-in, scanned for its peak, handed to the sink, then counted and reported.
 * The stop flag is checked before each block. The host's tempo and song position are set before
 * each process call, so the plug-in's time requests inside that call see them.
 */
#include "tools/corvane-render/render_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace render {

RenderResult renderThrough(hostkit::Host& host, AudioSource& source, const RenderSettings& settings,
                           const BlockSink& sink, const ProgressReport& progress,
                           const volatile std::sig_atomic_t* stop) {
    // All four buffers hold exactly blockSize frames, and no block ever has more frames than that.
    const auto block = static_cast<std::size_t>(settings.blockSize);
    std::vector<float> inLeft(block), inRight(block), outLeft(block), outRight(block);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    const bool replacing = (host.effect()->flags & vst2::effFlagsCanReplacing) != 0;
    host.tempo = settings.tempo;

    RenderResult result;
    const auto started = std::chrono::steady_clock::now();
    long long tailLeft = settings.tailFrames;
    bool sourceEnded = false;
    while (true) {
        if (stop && *stop) {
            result.error = "interrupted";
            break;
        }
        // The first short read marks the end, and the source is not read again. Example, block 512
        // and tail 1000: a read of 300 gets 212 frames of silence, the tail budget drops to 788,
        // then blocks of 512 and 276 follow, and the next pass has 0 frames and ends the loop.
        int frames = sourceEnded ? 0 : source.read(inLeft.data(), inRight.data(), settings.blockSize);
        sourceEnded = sourceEnded || frames < settings.blockSize;
        if (sourceEnded) {
            // The min keeps the padding within both the free room in the block and the remaining
            // tail.
            const auto silence = static_cast<int>(std::min<long long>(settings.blockSize - frames, tailLeft));
            std::fill_n(inLeft.begin() + frames, silence, 0.0f);
            std::fill_n(inRight.begin() + frames, silence, 0.0f);
            frames += silence;
            tailLeft -= silence;
        }
        // Reached when the source is used up and the tail is spent, or at once when the source is
        // empty and the tail is zero.
        if (frames == 0) break;

        // The song position of the block's first frame, in quarter notes.
        host.ppqPos = static_cast<double>(result.frames) / settings.sampleRate * settings.tempo / 60.0;
        if (replacing) {
            host.processReplacing(inputs, outputs, frames);
        } else {
            // The accumulating VST 2 process call adds to the output buffers, so they are cleared
            // first; processReplacing overwrites them instead.
            std::fill(outLeft.begin(), outLeft.end(), 0.0f);
            std::fill(outRight.begin(), outRight.end(), 0.0f);
            host.process(inputs, outputs, frames);
        }
        // Only the frames of this block are scanned, not stale samples left further along the
        // buffers.
        for (int n = 0; n < frames; ++n)
            result.peak = std::max({result.peak, std::fabs(outLeft[n]), std::fabs(outRight[n])});
        // A block the sink rejects is not added to result.frames.
        if (!sink(outLeft.data(), outRight.data(), frames)) {
            result.error = "writing the output failed";
            break;
        }
        result.frames += frames;
        progress(result.frames);
    }
    // Measured on every exit path, including an interrupted or failed render.
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace render
