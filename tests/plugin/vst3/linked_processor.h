// The processor linked into the test program instead of loaded from the
// bundle (so that a counting operator new or ThreadSanitizer sees its
// calls): created through the module's factory and initialised, released at
// the end; and the process data of a block over one stereo bus in place.
#pragma once

#include "plugin/vst3/interface_names.h"

namespace corvane::vst3 {

struct LinkedProcessor {
    LinkedProcessor();
    ~LinkedProcessor();
    LinkedProcessor(const LinkedProcessor&) = delete;
    LinkedProcessor& operator=(const LinkedProcessor&) = delete;

    IPluginFactory* factory = nullptr;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
};

ProcessData blockData(AudioBusBuffers& buses, int32 frames, IParameterChanges& in, IParameterChanges& out,
                      ProcessContext& time);

}  // namespace corvane::vst3
