#include "adapter/host/plugin_host.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "adapter/host/fault_guard.h"
#include "adapter/host/host_timer_list.h"
#include "adapter/host/message_box.h"
#include "adapter/host/plugin_name.h"

namespace ambrel {
namespace {

constexpr vst2::Int32 kIdentifyAnswer = vst2::fourCharCode("NvEf");
constexpr vst2::IntPtr kHostId = vst2::fourCharCode("TEST");
constexpr float kLoadRate = 44100.0f;
constexpr vst2::IntPtr kLoadBlockSize = 128;
constexpr std::int32_t kLoadFrames = 1024;

// The host whose SetParameter runs on this thread, if any: a change the
// plug-in reports from inside it is the host's own change echoed back. Per
// thread, so that the streaming thread applying automation and the
// user-interface thread moving a knob never see each other's guard.
thread_local const PluginHost* settingHost = nullptr;

// Copies at most size - 1 characters and terminates; the bytes after the
// terminator stay as they were.
void CopyText(char* target, const char* source, int size) {
    int i = 0;
    for (; i < size - 1 && source[i]; ++i) target[i] = source[i];
    target[i] = '\0';
}

}  // namespace

PluginHost::PluginHost(PluginHostOwner* owner) : filter_(owner) {
    fixedBlocks_ = filter_ && filter_->FixedBlocks();
    timerId_ = system::StartTimer(kIdleMilliseconds, &IdleTimerProc);
    HostTimerList::Add(timerId_, this);
}

PluginHost::~PluginHost() {
    system::StopTimer(timerId_);
    HostTimerList::Remove(timerId_, this);
    programNames_.clear();
    Unload();
}

void PluginHost::IdleTimerProc(system::TimerId id) {
    for (PluginHost* host : HostTimerList::HostsOf(id)) host->Idle();
}

vst2::IntPtr PluginHost::Dispatch(vst2::AEffect* target, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                  void* ptr, float opt) {
    return target->dispatcher(target, opcode, index, value, ptr, opt);
}

vst2::IntPtr PluginHost::Dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) {
    vst2::AEffect* open = effect_.load();
    return open && open->dispatcher ? Dispatch(open, opcode, index, value, ptr, opt) : 0;
}

bool PluginHost::HasDispatcher() const {
    vst2::AEffect* open = effect_.load();
    return open && open->dispatcher;
}

bool PluginHost::IsParameter(std::int32_t index) const {
    vst2::AEffect* open = effect_.load();
    return open && index >= 0 && index < open->numParams;
}

bool PluginHost::IsCachedProgram(std::int32_t index) const {
    return index >= 0 && index < numPrograms_ && static_cast<std::size_t>(index) < programNames_.size();
}

void PluginHost::MarkStateChanged() {
    if (filter_) filter_->MarkStateChanged();
}

// ---- Loading and unloading ----

struct PluginHost::LoadContext {
    PluginHost* host;
    const char* path;
    vst2::PluginEntryProc linkedEntry;  // null: the entry point of the library at `path`
};

// No C++ exception may leave the guarded piece: memory that cannot be had
// ends Load like a fault, where it happened.
void PluginHost::LoadGuarded(void* context) {
    auto* load = static_cast<LoadContext*>(context);
    try {
        load->host->LoadSteps(load->path, load->linkedEntry);
    } catch (const std::bad_alloc&) {
    }
}

// A fault inside the plug-in ends Load where it happened, silently; what was
// set up before stays.
void PluginHost::Load(const char* path) {
    LoadContext context{this, path, nullptr};
    RunGuarded(&LoadGuarded, &context);
}

void PluginHost::Load(vst2::PluginEntryProc entry, const char* name) {
    LoadContext context{this, name, entry};
    RunGuarded(&LoadGuarded, &context);
}

void PluginHost::RejectModule(const char* text, const char* caption) {
    ShowMessage(text, caption, MessageStyle::systemModal);
    system::ReleaseModule(module_);
    module_ = nullptr;
}

// Runs under the fault guard: no local here may need its destructor.
void PluginHost::LoadSteps(const char* path, vst2::PluginEntryProc linkedEntry) {
    while (busy_.load()) system::YieldThread();
    // A load that failed half-way left its library (and maybe a record).
    if (loaded_ || module_) Unload();

    CopyText(pluginPath_, path ? path : "", kPathSize);
    effect_.store(nullptr);
    if (linkedEntry) {
        entryPoint_ = linkedEntry;
    } else {
        module_ = system::OpenModule(pluginPath_);
        if (!module_) return;
        entryPoint_ = reinterpret_cast<vst2::PluginEntryProc>(system::FindExport(module_, "main"));
        if (!entryPoint_) entryPoint_ = reinterpret_cast<vst2::PluginEntryProc>(system::FindExport(module_, "Main"));
        if (!entryPoint_) {
            RejectModule("Not a valid VST plug-in (bad entry point)", "Ostrander Error");
            return;
        }
    }
    vst2::AEffect* record = entryPoint_(hostCallback_);
    if (!record || !record->dispatcher) {
        RejectModule("Not a valid VST plug-in (invalid effect)", "Ostrander Error");
        return;
    }
    record->resvd1 = reinterpret_cast<vst2::IntPtr>(this);
    if (record->magic != vst2::kEffectMagic) {
        RejectModule("Not a valid VST plug-in (bad magic)", "Error");
        return;
    }

    closingEffect_ = record;  // from here on the plug-in may hold resources that only effClose frees
    Dispatch(record, vst2::effOpen);
    Dispatch(record, vst2::effSetSampleRate, 0, 0, nullptr, kLoadRate);
    Dispatch(record, vst2::effSetBlockSize, 0, kLoadBlockSize);
    loaded_ = true;

    canReplacing_ = (record->flags & vst2::effFlagsCanReplacing) != 0 && record->processReplacing;
    usesChunks_ = (record->flags & vst2::effFlagsProgramChunks) != 0;
    uniqueId_ = record->uniqueID;

    if (static_cast<vst2::Int32>(Dispatch(record, vst2::effIdentify)) == kIdentifyAnswer) {
        Dispatch(record, vst2::effSetProgram, 0, 0);
        Dispatch(record, vst2::effMainsChanged, 0, 1);
    }
    numInputs_ = record->numInputs;
    numOutputs_ = record->numOutputs;

    channelCount_ = std::max({numInputs_, numOutputs_, 2});
    primaryScratch_.Create(channelCount_);
    secondaryScratch_.Create(channelCount_);
    channelPointers_.assign(static_cast<std::size_t>(channelCount_), nullptr);

    numPrograms_ = std::max(record->numPrograms, 0);
    programNames_.assign(static_cast<std::size_t>(numPrograms_), {});
    for (std::int32_t i = 0; i < numPrograms_; ++i) {
        Dispatch(record, vst2::effSetProgram, i, i);
        Dispatch(record, vst2::effGetProgramName, i, i, programNames_[static_cast<std::size_t>(i)].data());
    }
    Dispatch(record, vst2::effSetProgram, 0, 0);

    PluginNameFromPath(pluginPath_, pluginName_, kPathSize);

    effect_.store(record);
    preparedFrames_ = kLoadFrames;
    SetStreamFormat(1, static_cast<std::int32_t>(kLoadRate), kLoadFrames);
    Dispatch(vst2::effMainsChanged, 0, 0);
}

void PluginHost::ReleasePendingModule() {
    if (system::ModuleHandle pending = pendingModule_.exchange(nullptr)) system::ReleaseModule(pending);
}

namespace {

struct CloseContext {
    vst2::AEffect* record;
};

void SendClose(void* context) {
    vst2::AEffect* record = static_cast<CloseContext*>(context)->record;
    record->dispatcher(record, vst2::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace

// effClose under the fault guard; true when it returned.
bool PluginHost::CloseGuarded(vst2::AEffect* record) {
    CloseContext context{record};
    return RunGuarded(&SendClose, &context);
}

void PluginHost::Unload() {
    if (editorOpen_) CloseEditor();
    const bool wasOpen = effect_.exchange(nullptr) != nullptr;  // the next Process finds nothing to run
    vst2::AEffect* toClose = closingEffect_;
    closingEffect_ = nullptr;
    // A linked effect has no library, only its record.
    if (module_ || toClose) {
        // A Process that saw the effect before it was cleared still runs
        // the plug-in: it must not be closed under it.
        if (wasOpen)
            while (busy_.load()) system::YieldThread();
        bool closed = true;  // nothing was opened (a fault in the entry point), or effClose returned
        if (toClose && toClose->dispatcher) {
            CloseEditor();
            closed = CloseGuarded(toClose);
        }
        if (closed && module_) {
            pendingModule_.store(module_);
            if (!busy_.load()) ReleasePendingModule();  // else the running Process frees it
        }
        // Otherwise the plug-in faulted in effClose and may still own threads,
        // timers or windows running its code: its library stays loaded for
        // the rest of the process, a deliberate leak.
        module_ = nullptr;
    }
    primaryScratch_.Free();
    secondaryScratch_.Free();
    channelPointers_.clear();
    channelPointers_.shrink_to_fit();
}

// ---- Stream format and transport ----

void PluginHost::SetStreamFormat(std::int32_t, std::int32_t rate, std::int32_t frames) {
    const bool open = HasDispatcher();
    if (open) {
        Dispatch(vst2::effMainsChanged, 0, 0);
        Dispatch(vst2::effSetSampleRate, 0, rate, nullptr, static_cast<float>(rate));
        Dispatch(vst2::effSetBlockSize, 0, fixedBlocks_ ? kFixedBlock : frames);
    }
    const std::int32_t length = fixedBlocks_ ? kFixedBlock : std::max(frames, 1);
    const int channels = std::min(std::max({numInputs_, numOutputs_, 2}), primaryScratch_.Count());
    // Without memory for the buffers nothing is prepared, and Process leaves
    // the audio as it is until a later call gets the memory.
    preparedFrames_ = 0;
    try {
        for (int ch = 0; ch < channels; ++ch) {
            channelPointers_[static_cast<std::size_t>(ch)] = primaryScratch_.Reallocate(ch, length);
            secondaryScratch_.Reallocate(ch, length);
        }
        preparedFrames_ = length;
    } catch (const std::bad_alloc&) {
    }
    sampleRate_ = rate;
    if (open) Dispatch(vst2::effMainsChanged, 0, 1);
}

void PluginHost::Resume() {
    if (!effect_.load()) return;
    primaryScratch_.Clear(kFixedBlock);
    secondaryScratch_.Clear(kFixedBlock);
    Dispatch(vst2::effMainsChanged, 0, 1);
    carry_ = 0;
}

void PluginHost::Suspend() {
    if (effect_.load()) Dispatch(vst2::effMainsChanged, 0, 0);
}

// ---- Idle and automation gestures ----

void PluginHost::Idle() {
    vst2::AEffect* open = effect_.load();
    if (editorOpen_ && open && open->dispatcher && (open->flags & vst2::effFlagsHasEditor))
        Dispatch(open, vst2::effEditIdle);
    if (captureCountdown_ != 0) {
        --captureCountdown_;
        if (captureCountdown_ == 0 && capturedParameter_ >= 0) {
            if (ParameterCapture* callback = filter_ ? filter_->UiCallback() : nullptr)
                callback->ParamsEndCapture(capturedParameter_);
            capturedParameter_ = -1;
        }
    }
}

void PluginHost::Automate(std::int32_t index, float value) {
    if (settingHost == this || !IsParameter(index)) return;
    ParameterCapture* callback = filter_ ? filter_->UiCallback() : nullptr;
    if (!callback) return;
    if (capturedParameter_ >= 0 && capturedParameter_ != index) {
        callback->ParamsEndCapture(capturedParameter_);
        capturedParameter_ = -1;
    }
    if (capturedParameter_ < 0) {
        callback->ParamsBeginCapture(index);
        capturedParameter_ = index;
    }
    callback->ParamsChanged(index, value);
    captureCountdown_ = kCaptureIdleTicks;
}

// ---- Programs, chunks and parameters ----

std::int32_t PluginHost::GetNumPrograms() { return effect_.load() ? numPrograms_ : 0; }

void PluginHost::SetProgram(std::int32_t index) {
    vst2::AEffect* open = effect_.load();
    if (open && index >= 0 && index < open->numPrograms) Dispatch(open, vst2::effSetProgram, index, index);
    if (filter_) filter_->RepaintPage(true);
    for (std::int32_t j = 0; genericPanel_.load() && j < GetNumParams(); ++j) UpdatePanel(j, GetParameter(j));
}

std::int32_t PluginHost::GetProgram() {
    return effect_.load() ? static_cast<std::int32_t>(Dispatch(vst2::effGetProgram)) : 0;
}

void PluginHost::GetProgramName(std::int32_t index, char* name) {
    if (IsCachedProgram(index))
        std::memcpy(name, programNames_[static_cast<std::size_t>(index)].data(), kProgramNameSize);
    else
        name[0] = '\0';
}

void PluginHost::SetProgramName(std::int32_t index, char* name) {
    if (IsCachedProgram(index)) CopyText(programNames_[static_cast<std::size_t>(index)].data(), name, kProgramNameSize);
    if (effect_.load())
        Dispatch(vst2::effSetProgramName, index, index, name);
    else
        name[0] = '\0';
    MarkStateChanged();
}

void PluginHost::SetChunk(bool isPreset, std::int32_t size, void* data) {
    if (effect_.load()) Dispatch(vst2::effSetChunk, isPreset ? 1 : 0, size, data);
}

std::int32_t PluginHost::GetChunk(bool isPreset, void** data) {
    if (!effect_.load() || !data) return 0;
    *data = nullptr;
    return static_cast<std::int32_t>(Dispatch(vst2::effGetChunk, isPreset ? 1 : 0, 0, data));
}

std::int32_t PluginHost::GetNumParams() {
    vst2::AEffect* open = effect_.load();
    return open ? open->numParams : 0;
}

float PluginHost::GetParameter(std::int32_t index) {
    vst2::AEffect* open = effect_.load();
    if (!IsParameter(index) || !open->getParameter) return 0.0f;
    return open->getParameter(open, index);
}

void PluginHost::GetParameterName(std::int32_t index, char* text) {
    if (IsParameter(index)) Dispatch(vst2::effGetParamName, index, 0, text);
}

void PluginHost::GetParameterDisplay(std::int32_t index, char* text) {
    if (IsParameter(index)) Dispatch(vst2::effGetParamDisplay, index, 0, text);
}

void PluginHost::GetParameterLabel(std::int32_t index, char* text) {
    if (IsParameter(index)) Dispatch(vst2::effGetParamLabel, index, 0, text);
}

// Any thread: the panel, which belongs to the user-interface thread, takes
// the value over to that thread itself; CloseEditor waits for this call to
// leave it before deleting it.
void PluginHost::UpdatePanel(std::int32_t index, float value) {
    panelCalls_.fetch_add(1);
    if (ParameterView* panel = genericPanel_.load()) panel->UpdateParameter(index, value);
    panelCalls_.fetch_sub(1);
}

void PluginHost::SetParameter(std::int32_t index, float value) {
    const PluginHost* outer = settingHost;
    settingHost = this;
    vst2::AEffect* open = effect_.load();
    if (open && index >= 0 && index < open->numParams && open->setParameter) {
        open->setParameter(open, index, value);
        UpdatePanel(index, value);
    }
    settingHost = outer;
    MarkStateChanged();
}

vst2::VstTimeInfo* PluginHost::GetTimeInfo(std::int32_t) { return nullptr; }

// ---- Host callback ----

vst2::IntPtr VST2_CALL PluginHost::HostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                                vst2::IntPtr value, void*, float opt) {
    // resvd1 carries the host once Load has stored it; the entry point itself
    // calls before that.
    PluginHost* host = effect ? reinterpret_cast<PluginHost*>(effect->resvd1) : nullptr;
    switch (opcode) {
    case vst2::audioMasterAutomate:
        if (host) {
            host->Automate(index, opt);
            host->MarkStateChanged();
        }
        return 0;
    case vst2::audioMasterVersion:
        return 2;
    case vst2::audioMasterCurrentId:
        return kHostId;
    case vst2::audioMasterIdle:
        if (host) host->Idle();
        return 0;
    case vst2::audioMasterPinConnected:
        return index < 2 ? 0 : 1;
    case vst2::audioMasterGetTime:
        return reinterpret_cast<vst2::IntPtr>(host ? host->GetTimeInfo(static_cast<std::int32_t>(value)) : nullptr);
    default:
        return 0;
    }
}

}  // namespace ambrel
