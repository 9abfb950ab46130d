// One instance of a VST 3 plug-in as hosts drive it: the processor and its
// controller created from the factory and prepared in the hosts' order
// (initialize, controller class, component handler, connection, state sync),
// then started (setupProcessing, buses, setActive, setProcessing); blocks
// processed with parameter changes and a process context, the processor's
// output changes passed on to the controller; and the hosts' teardown.
// Everything runs on the calling thread, as in a host that uses one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/vst3/host_objects.h"
#include "tests/support/vst3/vst3_module.h"

namespace vst3host {

class Vst3Plugin {
public:
    // Created, initialised, connected and synchronised, not started.
    explicit Vst3Plugin(Vst3Module& module);
    ~Vst3Plugin();
    Vst3Plugin(const Vst3Plugin&) = delete;
    Vst3Plugin& operator=(const Vst3Plugin&) = delete;

    // Empty when every step so far succeeded; else what failed first.
    const std::string& error() const { return error_; }

    void start(double sampleRate = 44100.0, int maxBlock = 4096);
    void stop();

    // A point for the processor's next block. automate also tells the
    // controller, as a host does with its own automation.
    void queue(ParamID id, double value, int32 offset = 0) { inputChanges_.add(id, offset, value); }
    void automate(ParamID id, double value, int32 offset = 0);

    // The process context of the next blocks: tempo and song position when
    // set (the position then follows the blocks at the tempo), nothing at
    // all when `sendContext` is false.
    std::optional<double> tempo;
    std::optional<double> position;
    bool sendContext = true;

    // One block; buffers may be null (a flush). Output changes are passed on
    // to the controller and kept in `reported`.
    tresult process(float** in, float** out, int32 frames);
    std::vector<ParameterChanges::Point> reported;

    // The processor's state, and a state set as a project load does it.
    std::vector<unsigned char> state();
    tresult setState(const std::vector<unsigned char>& bytes, tresult* controllerResult = nullptr);

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    IMidiMapping* midiMapping = nullptr;
    HostApplication context;
    ComponentHandler handler;

private:
    void create(Vst3Module& module);
    void fail(const std::string& what);

    IConnectionPoint* componentConnection_ = nullptr;
    IConnectionPoint* controllerConnection_ = nullptr;
    bool started_ = false;
    double sampleRate_ = 44100.0;
    int64 samples_ = 0;
    ParameterChanges inputChanges_, outputChanges_;
    EventList events_;
    std::string error_;
};

// A text of a UTF-16 field.
std::string narrow(const char16* text);

}  // namespace vst3host
