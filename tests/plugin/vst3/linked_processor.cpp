/*
 * Builds the plug-in's processor half in-process from the module's own factory. The constructor
 * asks the factory for the processor class as an IComponent, initialises it with no host context,
 * and then queries its IAudioProcessor. The destructor releases these in reverse order. blockData
 * fills a ProcessData for one 32-bit block whose single bus is both input and output, and points
 * at caller-owned objects that must outlive it.
 */
#include "tests/plugin/vst3/linked_processor.h"

#include "plugin/vst3/module_facts.h"
#include "plugin/vst3/plugin_factory.h"

namespace corvane::vst3 {

LinkedProcessor::LinkedProcessor() : factory(moduleFactory()) {
    void* obj = nullptr;
    // If creation fails, component and processor stay null and the destructor releases only the
    // factory.
    if (factory->createInstance(kProcessorClassId.bytes, IComponent::kIid.bytes, &obj) != kResultOk) return;
    component = static_cast<IComponent*>(obj);
    if (component->initialize(nullptr) == kResultOk &&
        component->queryInterface(IAudioProcessor::kIid.bytes, &obj) == kResultOk)
        processor = static_cast<IAudioProcessor*>(obj);
}

LinkedProcessor::~LinkedProcessor() {
    if (processor) processor->release();
    if (component) {
        component->terminate();
        component->release();
    }
    factory->release();
}

ProcessData blockData(AudioBusBuffers& buses, int32 frames, IParameterChanges& in, IParameterChanges& out,
                      ProcessContext& time) {
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = data.outputs = &buses;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    data.processContext = &time;
    return data;
}

}  // namespace corvane::vst3
