// A block's parameter changes from the host, put into the engine at the
// block's start, as a VST 2 host sets parameters, switches programs and
// hands over MIDI events before a process call (the engine's block rules
// follow the host's blocks, so a block is not split at change points):
// 1. the program selector: its queue's last point, a program switch even to
//    the current program (which, as in the VST 2 build, stores the live
//    values in its record and applies them again);
// 2. the effect's parameters, in the host's order of queues: each queue's
//    last point, the value the host reaches within the block;
// 3. the MIDI controllers' parameters: every point, as the engine's control
//    change with the controller's 7-bit value, in the order of the points'
//    sample offsets across all controllers (the order of a block's MIDI
//    events).
//
// The audio thread (the engine's owner); allocates nothing.
#pragma once

#include "plugin/engine/corvane_engine.h"
#include "plugin/vst3/parameter_reports.h"
#include "vst3/audio_processor.h"

namespace corvane::vst3 {

void applyHostChanges(::vst3::IParameterChanges& changes, CorvaneEngine& engine, ParameterReports& reports);

}  // namespace corvane::vst3
