// The envelope meter: the follower's value delayed by the output latency and
// its peak since the editor last asked for a reset. Per block, on the audio
// thread.
#pragma once

namespace corvane {

struct EnvelopeMeter {
    void follow(float delayedEnvelope) {
        if (resetPending) {
            resetPending = false;
            peak = 0.0f;
        }
        if (delayedEnvelope > peak) peak = delayedEnvelope;
    }

    float peak = 0.0f;
    bool resetPending = false;
};

}  // namespace corvane
