// The envelope meter: the peak of the follower's value as the listener hears
// it (delayed by the output latency). Per block, on the audio thread.
#pragma once

namespace corvane {

struct EnvelopeMeter {
    void follow(float delayedEnvelope) {
        if (delayedEnvelope > peak) peak = delayedEnvelope;
    }

    float peak = 0.0f;
};

}  // namespace corvane
