// The VST 3 interface's declarations under their own names inside the
// wrapper's namespace, whose name they share (`::vst3` is the interface,
// `corvane::vst3` the wrapper).
#pragma once

#include "vst3/audio_processor.h"
#include "vst3/base.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/factory.h"
#include "vst3/host_messages.h"
#include "vst3/object.h"

namespace corvane::vst3 {
using namespace ::vst3;
}  // namespace corvane::vst3
