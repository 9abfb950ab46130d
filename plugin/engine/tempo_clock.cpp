// The tempo clock's control side: the delay as a fraction of a whole note,
// the ratio searches, the editor's steppers and tempo control, and the
// readout values. The per-block and per-sample clock runs in the audio path.
#include <algorithm>
#include <cmath>

#include "plugin/engine/corvane_engine.h"

namespace corvane {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace

// Num/Den of a whole note (four quarter notes) at the current tempo, in ms.
float CorvaneEngine::clockDelay(int numIndex, int denIndex) const {
    return kNumerators[numIndex] * 240000.0f / (kDenominators[denIndex] * tempo_.load(kRelaxed));
}

void CorvaneEngine::computeClockDelay() {
    const float t = clockDelay(numIndex_.load(kRelaxed), denIndex_.load(kRelaxed));
    setParameter(param::kDlyTime, delayTimeValue(t));
    host_.ratioDisplayChanged();
}

// Picks the ratio nearest the current delay among those that fit the tape;
// the first in search order wins ties.
void CorvaneEngine::searchClockRatio(int selector) {
    if (selector != 1 && selector != 2) return;
    const float delay = static_cast<float>(delayMs_.load(kRelaxed));
    const int fixedDen = denIndex_.load(kRelaxed);
    int bestNum = 0, bestDen = selector == 1 ? 0 : fixedDen;
    float bestDistance = 5000.0f;
    for (int i = 0; i < kNumeratorCount; ++i) {
        for (int j = 0; j < kDenominatorCount; ++j) {
            if (selector == 2 && j != fixedDen) continue;
            const float t = clockDelay(i, j);
            if (t > static_cast<float>(kMaxDelayMs)) continue;
            const float distance = std::fabs(t - delay);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestNum = i;
                bestDen = j;
            }
        }
    }
    numIndex_.store(bestNum, kRelaxed);
    denIndex_.store(bestDen, kRelaxed);
}

void CorvaneEngine::setTempoFromEditor(float x) {
    const float before = tempo_.load(kRelaxed);
    const float tempo = std::max(x * 400.0f, 40.0f);
    tempo_.store(tempo, kRelaxed);
    tempoShown_.store(true, kRelaxed);
    host_.tempoSetFromEditor();
    if (tempo != before) computeClockDelay();
}

// Advances a ratio index `count` single steps (a full turn less one is one
// step back), each only for a pressed button and followed by the new delay.
void CorvaneEngine::stepClockIndex(std::atomic<int>& index, int size, int step, float x) {
    const int count = step == 1 ? 1 : size - 1;
    for (int n = 0; n < count; ++n) {
        if (x == 0.0f) continue;
        index.store((index.load(kRelaxed) + 1) % size, kRelaxed);
        computeClockDelay();
    }
}

void CorvaneEngine::stepDelay(int delta, float x) {
    if (x == 0.0f) return;
    const int delay = std::clamp(delayMs_.load(kRelaxed) + delta, 0, kMaxDelayMs);
    delayMs_.store(delay, kRelaxed);
    setParameter(param::kDlyTime, delayTimeValue(delay));
    host_.delayStripsChanged();
}

void CorvaneEngine::stepNumOrDecrease(float x) {
    lastNumStep_.store(x, kRelaxed);
    const int step = host_.stepperStep(0);
    if (stored_[param::kDlyClk].load(kRelaxed) != 0.0f) {
        stepClockIndex(numIndex_, kNumeratorCount, step, x);
        setParameterAutomated(param::kNum, choiceValue(param::kNum, numIndex_.load(kRelaxed)));
    } else {
        stepDelay(-step, x);
    }
}

void CorvaneEngine::stepDenOrIncrease(float x) {
    lastDenStep_.store(x, kRelaxed);
    const int step = host_.stepperStep(1);
    if (stored_[param::kDlyClk].load(kRelaxed) != 0.0f) {
        stepClockIndex(denIndex_, kDenominatorCount, step, x);
        setParameterAutomated(param::kDen, choiceValue(param::kDen, denIndex_.load(kRelaxed)));
    } else {
        stepDelay(step, x);
    }
}

int CorvaneEngine::getDisplayDelay(bool raw) const {
    if (tempoShown_.load(kRelaxed)) return static_cast<int>(tempo_.load(kRelaxed));
    if (raw) return static_cast<int>(stored_[param::kDlyTime].load(kRelaxed) * 3200.0f);
    return static_cast<int>(static_cast<float>(delayMs_.load(kRelaxed)) * speed_.load(kRelaxed));
}

bool CorvaneEngine::getClockLed() {
    const bool state = ledState_.load(kRelaxed);
    ledAcknowledged_.store(true, kRelaxed);
    return state;
}

}  // namespace corvane
