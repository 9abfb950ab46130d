/*
 * Compares change counters with the ones last seen. It reports each parameter whose counter moved,
 * then the clock-delay and stopped events.
 */
#include "plugin/editor/change_watcher.h"

namespace corvane {

void ChangeWatcher::deliver(const EngineChanges::Counts& now, EditorController::Listener* listener) {
    const EngineChanges::Counts before = seen_;
    // Updated before the null check, so changes seen with no listener are dropped rather than kept
    // for later.
    seen_ = now;
    if (!listener) return;
    for (int i = 0; i < param::kNumParams; ++i)
        if (now[i] != before[i]) listener->parameterChanged(i);
    if (now[EngineChanges::kClockDelay] != before[EngineChanges::kClockDelay]) listener->clockDelayChanged();
    if (now[EngineChanges::kStopped] != before[EngineChanges::kStopped]) listener->processingStopped();
}

}  // namespace corvane
