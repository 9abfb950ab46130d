/*
 * Applies one block's host parameter changes to the engine in three passes over the host's queues.
 * Program-selector queues come first, so effect values in the same block land on top of the new
 * program. Effect-parameter queues come next, each recorded as host-held. Controller queues are
 * only gathered into ControllerPoints and then replayed point by point as MIDI control changes,
 * merged by sample offset. ControllerPoints keeps cursors into the host's queues in a fixed array,
 * so nothing is allocated.
 */
#include "plugin/vst3/host_changes.h"

#include <array>
#include <limits>

#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/parameter_layout.h"

namespace corvane::vst3 {

namespace {

// Only the queue's final point is read, the value reached by the block's end. An empty queue or a
// failing getPoint gives false, so the caller skips that queue.
bool lastPoint(IParamValueQueue& queue, double& value) {
    const int32 count = queue.getPointCount();
    int32 offset = 0;
    return count > 0 && queue.getPoint(count - 1, &offset, &value) == kResultOk;
}

// The controllers' queues, read point by point in the order of the points'
// offsets (queues in the host's order at equal offsets).
class ControllerPoints {
public:
    // At most kControllerCount queues get a slot; any further queue is ignored.
    void add(IParamValueQueue& queue, int controller) {
        if (used_ < cursors_.size()) cursors_[used_++] = {&queue, controller, 0, queue.getPointCount()};
    }
    // The next point in offset order; false when none is left.
    bool next(int& controller, double& value) {
        // Each call scans every cursor and picks the lowest offset; the strict `<` keeps the
        // earlier-added queue on ties. For example, queue A has points at 0 and 64 and queue B at
        // 32: successive calls give A@0, B@32, A@64.
        Cursor* first = nullptr;
        int32 firstOffset = std::numeric_limits<int32>::max();
        for (std::size_t i = 0; i < used_; ++i) {
            Cursor& c = cursors_[i];
            int32 offset = 0;
            double v = 0.0;
            while (c.next < c.count && c.queue->getPoint(c.next, &offset, &v) != kResultOk) ++c.next;
            if (c.next < c.count && (!first || offset < firstOffset)) {
                first = &c;
                firstOffset = offset;
                value = v;
            }
        }
        if (!first) return false;
        controller = first->controller;
        // Only the chosen cursor advances; the others re-read their current point on the next
        // call.
        ++first->next;
        return true;
    }

private:
    struct Cursor {
        IParamValueQueue* queue;
        int controller;
        int32 next, count;
    };
    std::array<Cursor, kControllerCount> cursors_{};
    std::size_t used_ = 0;
};

}  // namespace

void applyHostChanges(IParameterChanges& changes, CorvaneEngine& engine, ParameterReports& reports) {
    const int32 queues = changes.getParameterCount();
    const auto queueAt = [&](int32 i) { return changes.getParameterData(i); };

    for (int32 i = 0; i < queues; ++i) {
        IParamValueQueue* queue = queueAt(i);
        double value = 0.0;
        if (!queue || queue->getParameterId() != kProgramId || !lastPoint(*queue, value)) continue;
        // The switch rewrites parameter values the host has not seen, so every value is marked for
        // the next report.
        engine.setProgram(programOf(value));
        reports.reportAll();
    }

    ControllerPoints controllers;
    for (int32 i = 0; i < queues; ++i) {
        IParamValueQueue* queue = queueAt(i);
        if (!queue) continue;
        const ParamID id = queue->getParameterId();
        double value = 0.0;
        if (isEffectParameter(id) && lastPoint(*queue, value)) {
            const int index = static_cast<int>(id);
            engine.setParameter(index, engineValueOf(value));
            // The engine's value after applying is recorded as held, so report does not echo the
            // host's own change back.
            reports.setByHost(index, engine);
        } else if (const std::optional<int> controller = controllerOf(id)) {
            controllers.add(*queue, *controller);
        }
    }

    int controller = 0;
    double value = 0.0;
    // 0xB0 is the MIDI control-change status byte on the first channel. For example, a normalised
    // 0.5 gives controllerValueOf = min(127, floor(0.5·128)) = 64.
    while (controllers.next(controller, value))
        engine.midiControlChange(0xB0, static_cast<unsigned char>(controller),
                                 static_cast<unsigned char>(controllerValueOf(value)));
}

}  // namespace corvane::vst3
