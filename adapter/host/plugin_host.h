// PluginHost: Ambrel's VST 2 host for one plug-in instance. It loads the
// plug-in library, opens and prepares the effect, caches its program names,
// drives its processing (normal or in fixed 128-frame blocks), answers its
// host callback and forwards its parameter changes to the application as
// capture gestures. Every other part of Ambrel reaches the plug-in through
// these operations only.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "adapter/host/plugin_host_owner.h"
#include "adapter/host/scratch_channels.h"
#include "adapter/host/system_services.h"
#include "vst2/vst2.h"

namespace ambrel {

class EditorFrame;  // the window holding the plug-in's editor (property page side)

class PluginHost {
public:
    static constexpr int kPathSize = 260;
    static constexpr int kProgramNameSize = 64;
    static constexpr int kFixedBlock = 128;
    static constexpr int kMaxBlockEvents = 512;
    static constexpr unsigned kIdleMilliseconds = 40;
    static constexpr int kCaptureIdleTicks = 5;

    // `owner` is the filter (may be null in tools and tests: no automation
    // callback, no page, normal block mode).
    explicit PluginHost(PluginHostOwner* owner);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    void Load(const char* path);
    // Hosts the effect `entry` makes, linked into the program instead of
    // loaded from a library (tools and tests); `name` stands for the
    // library's path.
    void Load(vst2::PluginEntryProc entry, const char* name);
    void Unload();
    // The editor side lives with the property page (plugin_host_editor.cpp).
    void OpenEditor(void* parentWindow);
    void CloseEditor();
    void SetStreamFormat(std::int32_t reserved, std::int32_t rate, std::int32_t frames);
    void Process(float** inputs, float** outputs, std::int32_t frames, vst2::VstEvents* events);
    void Idle();
    void Resume();
    void Suspend();
    void Automate(std::int32_t index, float value);
    std::int32_t GetNumPrograms();
    void SetProgram(std::int32_t index);
    std::int32_t GetProgram();
    void GetProgramName(std::int32_t index, char* name);  // name: 64 bytes
    void SetProgramName(std::int32_t index, char* name);
    void SetChunk(bool isPreset, std::int32_t size, void* data);
    std::int32_t GetChunk(bool isPreset, void** data);
    std::int32_t GetNumParams();
    float GetParameter(std::int32_t index);
    void GetParameterName(std::int32_t index, char* text);
    void GetParameterDisplay(std::int32_t index, char* text);
    void GetParameterLabel(std::int32_t index, char* text);
    void SetParameter(std::int32_t index, float value);
    void LoadPreset(std::FILE* stream);
    void LoadBank(std::FILE* stream);
    void SavePreset(std::FILE* stream);
    void SaveBank(std::FILE* stream);
    vst2::VstTimeInfo* GetTimeInfo(std::int32_t flags);

    // The host callback given to the plug-in's entry point.
    static vst2::IntPtr VST2_CALL HostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                               vst2::IntPtr value, void* ptr, float opt);
    // The idle timers' procedure: idles every host whose timer this is.
    static void IdleTimerProc(system::TimerId id);

    bool IsLoaded() const { return loaded_; }
    bool IsOpen() const { return effect_.load() != nullptr; }
    bool UsesChunks() const { return usesChunks_; }
    std::int32_t UniqueId() const { return uniqueId_; }
    const char* PluginName() const { return pluginName_; }
    bool EditorOpen() const { return editorOpen_; }
    EditorFrame* Frame() const { return editorFrame_; }
    system::TimerId TimerId() const { return timerId_; }

private:
    struct LoadContext;
    static void LoadGuarded(void* context);
    void LoadSteps(const char* path, vst2::PluginEntryProc linkedEntry);
    bool CloseGuarded(vst2::AEffect* record);
    void RejectModule(const char* text, const char* caption);
    vst2::IntPtr Dispatch(vst2::AEffect* target, vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);
    // Through the open record, read once; 0 while nothing is open.
    vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f);
    bool HasDispatcher() const;
    bool IsParameter(std::int32_t index) const;
    bool IsCachedProgram(std::int32_t index) const;
    // The process steps run on the record Process read once: an Unload on
    // another thread clears `effect_`, never the record a running call uses.
    void ProcessNormal(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames,
                       vst2::VstEvents* events);
    void ProcessFixedBlocks(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames,
                            vst2::VstEvents* events);
    void CollectBlockEvents(vst2::VstEvents* events, int& next, int pos, int remaining);
    void RunPlugin(vst2::AEffect* open, float** inputs, float** outputs, std::int32_t frames);
    void UpdatePanel(std::int32_t index, float value);
    void ReleasePendingModule();
    void MarkStateChanged();
    // Preset and bank files (preset_files.cpp).
    friend class FxFileLoader;
    void RefreshCurrentProgramName();
    std::size_t LargestFxFile(bool isBank);
    std::int32_t ChunkForFile(bool isPreset, void*& data);

    struct BlockEvents {
        vst2::Int32 numEvents;
        vst2::IntPtr reserved;
        vst2::VstEvent* events[kMaxBlockEvents];
    };

    bool loaded_ = false;
    char pluginPath_[kPathSize] = {};
    char pluginName_[kPathSize] = {};
    bool editorOpen_ = false;
    std::int32_t numInputs_ = 0;
    std::int32_t numOutputs_ = 0;
    std::int32_t numPrograms_ = 0;
    std::vector<std::array<char, kProgramNameSize>> programNames_;
    // Set and cleared on the user-interface thread; SetParameter on another
    // thread counts itself in `panelCalls_` before it reads the pointer, and
    // CloseEditor clears the pointer, then waits for the count to drop
    // before the panel is deleted.
    std::atomic<ParameterView*> genericPanel_{nullptr};
    std::atomic<int> panelCalls_{0};
    EditorFrame* editorFrame_ = nullptr;
    PluginHostOwner* filter_;
    system::TimerId timerId_ = 0;
    bool fixedBlocks_ = false;
    bool canReplacing_ = false;
    bool usesChunks_ = false;
    std::int32_t uniqueId_ = 0;
    system::ModuleHandle module_ = nullptr;
    // Shared with the streaming thread: Process sets `busy_`, then reads
    // `effect_`; Unload clears `effect_`, then reads `busy_`. Sequentially
    // consistent order makes sure one of them sees the other.
    std::atomic<system::ModuleHandle> pendingModule_{nullptr};
    vst2::PluginEntryProc entryPoint_ = nullptr;
    vst2::audioMasterCallback hostCallback_ = &HostCallback;
    std::atomic<vst2::AEffect*> effect_{nullptr};
    // The record to close: set before effOpen is sent, so that a load that
    // faulted afterwards is closed too; Unload forgets it.
    vst2::AEffect* closingEffect_ = nullptr;
    std::atomic<bool> busy_{false};
    ScratchChannels primaryScratch_;
    ScratchChannels secondaryScratch_;
    std::vector<float*> channelPointers_;
    std::int32_t channelCount_ = 0;
    std::int32_t preparedFrames_ = 0;
    double sampleRate_ = 44100.0;
    // The echo guard (settingParameter) is per thread: see SettingParameter
    // in plugin_host.cpp.
    std::int32_t capturedParameter_ = -1;
    std::int32_t captureCountdown_ = 0;
    std::int32_t carry_ = 0;
    BlockEvents blockEvents_{};
};

}  // namespace ambrel
