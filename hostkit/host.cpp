/*
 * Drives one VST 2 effect for tests. load opens the module, open calls its entry point with the
 * static callback, checks the magic number and stores this object in the effect's user field, so
 * later callbacks reach answer. A thread-local pointer covers callbacks made during the entry call
 * itself. answer records each call and returns the configured values; the forwarding methods need
 * a successful open first.
 */
#include "hostkit/host.h"

#include <algorithm>
#include <cstring>

namespace hostkit {
namespace {
// The host whose entry-point call is in progress: the plug-in may call back
// before the host knows its AEffect (audioMasterVersion).
thread_local Host* openingHost = nullptr;
}  // namespace

// Room for 1024 calls, so recording that many never reallocates.
Host::Host() { calls.reserve(1024); }

Host::~Host() { close(); }

std::size_t Host::countCalls(vst2::Int32 opcode) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [opcode](const HostCall& c) { return c.opcode == opcode; }));
}

bool Host::load(const std::string& path) {
    // The previous effect gets effClose while its module is still loaded.
    close();
    library_ = std::make_unique<PluginLibrary>(path);
    if (!library_->loaded()) {
        error_ = library_->error();
        library_.reset();
        return false;
    }
    vst2::PluginEntryProc entry = library_->entryPoint();
    if (!entry) {
        error_ = path + " exports no VST 2 entry point";
        library_.reset();
        return false;
    }
    return open(entry);
}

bool Host::open(vst2::PluginEntryProc entry) {
    openingHost = this;
    effect_ = entry(&Host::callback);
    openingHost = nullptr;
    if (!effect_) {
        error_ = "the plug-in's entry point returned no effect";
        return false;
    }
    if (effect_->magic != vst2::kEffectMagic) {
        error_ = "the effect record has a wrong magic number";
        // A record with a wrong magic number is dropped without effClose.
        effect_ = nullptr;
        return false;
    }
    effect_->user = this;
    return true;
}

vst2::IntPtr Host::closeEffect() {
    if (!effect_) return 0;
    vst2::AEffect* effect = effect_;
    // Cleared before the call, so a second closeEffect returns 0 and sends nothing.
    effect_ = nullptr;
    return effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
}

void Host::close() {
    closeEffect();
    library_.reset();
}

vst2::IntPtr Host::dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void Host::start(float rate, int blockSize) {
    sampleRate = rate;
    dispatch(vst2::effOpen);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(vst2::effSetBlockSize, 0, blockSize);
    // Value 1 turns the effect on (resume).
    dispatch(vst2::effMainsChanged, 0, 1);
}

void Host::processReplacing(float** in, float** out, int frames) {
    effect_->processReplacing(effect_, in, out, frames);
}

void Host::process(float** in, float** out, int frames) { effect_->process(effect_, in, out, frames); }

void Host::setParameter(int index, float value) { effect_->setParameter(effect_, index, value); }

float Host::getParameter(int index) { return effect_->getParameter(effect_, index); }

std::string Host::text(vst2::Int32 opcode, vst2::Int32 index, std::size_t size) {
    std::string buffer(size, '\0');
    dispatch(opcode, index, 0, buffer.data());
    // Trimmed at the first zero byte; if the plug-in writes nothing, the result is empty.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

vst2::IntPtr VST2_CALL Host::callback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                      void* ptr, float opt) {
    // The user field wins once open has set it; before that only openingHost on this thread can
    // answer.
    Host* host = effect && effect->user ? static_cast<Host*>(effect->user) : openingHost;
    // With no host at all only the version gets an answer, 2400; everything else is 0.
    if (!host) return opcode == vst2::audioMasterVersion ? 2400 : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

vst2::IntPtr Host::answer(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* /*ptr*/, float opt) {
    if (recordCalls && (opcode != vst2::audioMasterGetTime || recordTimeRequests))
        calls.push_back({opcode, index, value, opt});
    switch (opcode) {
    case vst2::audioMasterVersion:
        return versionAnswer;
    case vst2::audioMasterGetOutputLatency:
        return outputLatency;
    case vst2::audioMasterGetSampleRate:
        // Truncated: 48000.5 answers 48000.
        return static_cast<vst2::IntPtr>(sampleRate);
    case vst2::audioMasterGetTime: {
        // A request carrying kVstTempoValid needs tempo: with ppqPos set but tempo unset the
        // answer is 0.
        const bool wantsTempo = (value & vst2::kVstTempoValid) != 0;
        const std::optional<double>& field = wantsTempo ? tempo : ppqPos;
        if (!field) return 0;
        // A member, so the returned pointer stays valid until the next time request; unset fields
        // fall back to 120 and 0 with their flag bits clear.
        timeInfo_ = {};
        timeInfo_.sampleRate = sampleRate;
        timeInfo_.tempo = tempo.value_or(120.0);
        timeInfo_.ppqPos = ppqPos.value_or(0.0);
        timeInfo_.flags = (tempo ? vst2::kVstTempoValid : 0) | (ppqPos ? vst2::kVstPpqPosValid : 0);
        return reinterpret_cast<vst2::IntPtr>(&timeInfo_);
    }
    default:
        return 0;
    }
}

}  // namespace hostkit
