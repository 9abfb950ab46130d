// A scriptable VST 2 host: loads a plug-in through its entry point, answers
// the host callback with configurable values (version, output latency, tempo
// and song position) and records the calls the plug-in makes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/plugin_library.h"
#include "vst2/vst2.h"

namespace hostkit {

struct HostCall {
    vst2::Int32 opcode;
    vst2::Int32 index;
    vst2::IntPtr value;
    float opt;
};

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // What the host answers.
    vst2::IntPtr versionAnswer = 2400;
    vst2::IntPtr outputLatency = 0;
    std::optional<double> tempo;   // answered to audioMasterGetTime(kVstTempoValid)
    std::optional<double> ppqPos;  // answered to audioMasterGetTime(kVstPpqPosValid)
    double sampleRate = 44100.0;
    bool recordTimeRequests = true;  // off for allocation-free processing runs
    bool recordCalls = true;         // off when several threads call back at once

    // Calls the plug-in made, in order.
    std::vector<HostCall> calls;
    std::size_t countCalls(vst2::Int32 opcode) const;
    void clearCalls() { calls.clear(); }

    // Loads the module and calls its entry point; false with error() set when
    // the module, the entry point or the effect is missing.
    bool load(const std::string& path);
    // Calls an entry point directly (for a plug-in linked into the test).
    bool open(vst2::PluginEntryProc entry);
    void close();  // effClose, then unload
    // effClose alone: answers the effect's reply; the record is gone after.
    vst2::IntPtr closeEffect();

    vst2::AEffect* effect() const { return effect_; }
    const std::string& error() const { return error_; }

    vst2::IntPtr dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f);
    // The usual start: sample rate, block size, resume.
    void start(float rate, int blockSize);
    void processReplacing(float** in, float** out, int frames);
    void process(float** in, float** out, int frames);
    void setParameter(int index, float value);
    float getParameter(int index);
    std::string text(vst2::Int32 opcode, vst2::Int32 index = 0, std::size_t size = 256);

    static vst2::IntPtr VST2_CALL callback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                           vst2::IntPtr value, void* ptr, float opt);

private:
    vst2::IntPtr answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

    std::unique_ptr<PluginLibrary> library_;
    vst2::AEffect* effect_ = nullptr;
    vst2::VstTimeInfo timeInfo_{};
    std::string error_;
};

}  // namespace hostkit
