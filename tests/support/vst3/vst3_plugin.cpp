/*
 * Sets up a plug-in from a loaded module in the order a host uses. It creates the component of the
 * first audio effect class and initializes it with the host context, queries the processor,
 * creates and initializes the controller, connects the two in both directions, and hands the
 * component's state to the controller. start and stop bracket processing. process builds one block
 * from the owned change lists, events and optional context, then passes the output changes to the
 * controller. Only the first failure is kept in error_.
 */
#include "tests/support/vst3/vst3_plugin.h"

namespace vst3host {

namespace {

// Returns the new reference from queryInterface, or null; the caller must release it.
template <class Interface>
Interface* query(FUnknown* object) {
    void* obj = nullptr;
    return object && object->queryInterface(Interface::kIid.bytes, &obj) == kResultOk ? static_cast<Interface*>(obj)
                                                                                      : nullptr;
}

// Takes the pointer by reference, so it is released at most once and then set to null.
template <class Interface>
void releaseOnce(Interface*& object) {
    if (object) object->release();
    object = nullptr;
}

}  // namespace

// Keeps ASCII units as they are and turns every unit at 0x80 or above, each surrogate half
// included, into '?': u"Gain é" becomes "Gain ?". text must not be null.
std::string narrow(const char16* text) {
    std::string out;
    for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

void Vst3Plugin::fail(const std::string& what) {
    // The first failure is kept; later failures do not overwrite it.
    if (error_.empty()) error_ = what;
}

Vst3Plugin::Vst3Plugin(Vst3Module& module) { create(module); }

void Vst3Plugin::create(Vst3Module& module) {
    IPluginFactory* factory = module.factory();
    if (!factory) return fail("no module: " + module.error());
    // The processor class is the factory's first audio module class.
    PClassInfo info{};
    // A class whose info cannot be read, or whose createInstance fails, is skipped and the search
    // goes on; the loop stops at the first component created.
    for (int32 i = 0; i < factory->countClasses() && !component; ++i) {
        if (factory->getClassInfo(i, &info) != kResultOk || std::string(info.category) != kVstAudioEffectClass)
            continue;
        void* obj = nullptr;
        if (factory->createInstance(info.cid, IComponent::kIid.bytes, &obj) == kResultOk)
            component = static_cast<IComponent*>(obj);
    }
    if (!component) return fail("no processor");
    if (component->initialize(static_cast<IHostApplication*>(&context)) != kResultOk) {
        // The component is released here, so the destructor does not call terminate on it.
        releaseOnce(component);
        return fail("processor initialize");
    }
    // processor may stay null; start checks it.
    processor = query<IAudioProcessor>(component);
    char controllerId[16] = {};
    void* obj = nullptr;
    if (component->getControllerClassId(controllerId) != kResultOk ||
        factory->createInstance(controllerId, IEditController::kIid.bytes, &obj) != kResultOk)
        return fail("no controller");
    controller = static_cast<IEditController*>(obj);
    if (controller->initialize(static_cast<IHostApplication*>(&context)) != kResultOk) {
        releaseOnce(controller);
        return fail("controller initialize");
    }
    // From here on, failures are recorded but setup continues, so a test can check each later
    // step.
    if (controller->setComponentHandler(&handler) != kResultOk) fail("setComponentHandler");
    units = query<IUnitInfo>(controller);
    midiMapping = query<IMidiMapping>(controller);

    componentConnection_ = query<IConnectionPoint>(component);
    controllerConnection_ = query<IConnectionPoint>(controller);
    if (!componentConnection_ || !controllerConnection_ ||
        componentConnection_->connect(controllerConnection_) != kResultOk ||
        controllerConnection_->connect(componentConnection_) != kResultOk)
        fail("connect");

    MemoryStream stream;
    if (component->getState(&stream) != kResultOk) fail("getState");
    // The stream is rewound so the controller reads the state from its first byte.
    stream.rewind();
    if (controller->setComponentState(&stream) != kResultOk) fail("setComponentState");
}

Vst3Plugin::~Vst3Plugin() {
    // Processing stops before the connections are dropped. The queried interfaces are released
    // before terminate, and both objects are terminated before their last release.
    stop();
    if (componentConnection_ && controllerConnection_) {
        componentConnection_->disconnect(controllerConnection_);
        controllerConnection_->disconnect(componentConnection_);
    }
    releaseOnce(componentConnection_);
    releaseOnce(controllerConnection_);
    releaseOnce(units);
    releaseOnce(midiMapping);
    releaseOnce(processor);
    if (component) component->terminate();
    if (controller) controller->terminate();
    releaseOnce(component);
    releaseOnce(controller);
}

void Vst3Plugin::start(double sampleRate, int maxBlock) {
    if (!processor) return fail("no processor");
    sampleRate_ = sampleRate;
    SpeakerArrangement stereo = speaker::kStereo;
    // setBusArrangements must return kResultTrue; kResultOk alone counts as a failure here.
    if (processor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue) fail("setBusArrangements");
    if (processor->canProcessSampleSize(kSample32) != kResultTrue) fail("canProcessSampleSize");
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    if (processor->setupProcessing(&setup) != kResultOk) fail("setupProcessing");
    // Bus 0 is activated for audio in, audio out and event in before setActive.
    for (const auto& [type, dir] : {std::pair{kAudio, kInput}, {kAudio, kOutput}, {kEvent, kInput}})
        if (component->activateBus(type, dir, 0, true) != kResultOk) fail("activateBus");
    if (component->setActive(true) != kResultOk) fail("setActive");
    if (processor->setProcessing(true) != kResultOk) fail("setProcessing");
    started_ = true;
    samples_ = 0;
}

void Vst3Plugin::stop() {
    // Runs only after start, and undoes start in reverse order.
    if (!started_) return;
    started_ = false;
    processor->setProcessing(false);
    component->setActive(false);
    for (const auto& [type, dir] : {std::pair{kAudio, kInput}, {kAudio, kOutput}, {kEvent, kInput}})
        component->activateBus(type, dir, 0, false);
}

void Vst3Plugin::automate(ParamID id, double value, int32 offset) {
    // The change goes into the next block, and the controller is set to the same normalized value.
    queue(id, value, offset);
    controller->setParamNormalized(id, value);
}

tresult Vst3Plugin::process(float** in, float** out, int32 frames) {
    AudioBusBuffers inputs{}, outputs{};
    inputs.numChannels = outputs.numChannels = 2;
    inputs.channelBuffers32 = in;
    outputs.channelBuffers32 = out;
    ProcessContext time{};
    time.sampleRate = sampleRate_;
    time.projectTimeSamples = samples_;
    if (tempo) {
        time.state |= ProcessContext::kTempoValid;
        time.tempo = *tempo;
    }
    if (position) {
        time.state |= ProcessContext::kProjectTimeMusicValid;
        time.projectTimeMusic = *position;
    }
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    // A null in or out leaves that bus out of the block.
    data.numInputs = in ? 1 : 0;
    data.numOutputs = out ? 1 : 0;
    data.inputs = in ? &inputs : nullptr;
    data.outputs = out ? &outputs : nullptr;
    data.inputParameterChanges = &inputChanges_;
    data.outputParameterChanges = &outputChanges_;
    data.inputEvents = &events_;
    data.processContext = sendContext ? &time : nullptr;
    const tresult result = processor->process(&data);

    // Input changes last one block. Output changes are copied into reported before the list is
    // cleared, then each one is applied to the controller.
    inputChanges_.clear();
    reported = outputChanges_.points();
    outputChanges_.clear();
    for (const ParameterChanges::Point& p : reported) controller->setParamNormalized(p.id, p.value);
    samples_ += frames;
    // The musical position advances by frames × tempo / (60 × rate): 512 frames at 120 bpm and
    // 48000 Hz add about 0.0213.
    if (position && tempo) *position += frames * *tempo / (60.0 * sampleRate_);
    return result;
}

std::vector<unsigned char> Vst3Plugin::state() {
    MemoryStream stream;
    // On failure, the bytes written before the failure are still returned.
    if (component->getState(&stream) != kResultOk) fail("getState");
    return stream.bytes();
}

tresult Vst3Plugin::setState(const std::vector<unsigned char>& bytes, tresult* controllerResult) {
    // The component and the controller each get their own stream starting at byte 0, because a
    // read moves the stream's position. The component's result is returned, and the controller's
    // result is stored only when controllerResult is given.
    MemoryStream stream(bytes);
    const tresult result = component->setState(&stream);
    MemoryStream again(bytes);
    const tresult followed = controller->setComponentState(&again);
    if (controllerResult) *controllerResult = followed;
    return result;
}

}  // namespace vst3host
