// A pass-through test plug-in that logs every call it receives: dispatcher
// opcodes with their arguments, process calls with their frame counts and
// parameter changes. Its programs hold plain values and names; the chunk
// variant (TEST_PLUGIN_CHUNKS) also keeps them as chunks, and the
// accumulating variant (TEST_PLUGIN_ACCUMULATING) has no processReplacing.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_plugins/fault_now.h"
#include "tests/support/test_plugins/plugin_entry.h"
#include "tests/support/test_plugins/test_plugin_api.h"

using namespace vst2;
using test_plugins::Call;
using test_plugins::CallKind;
using test_plugins::Config;

namespace {

#if defined(TEST_PLUGIN_ACCUMULATING)
// This variant sets no flags and leaves processReplacing null, so a host must use process.
constexpr Int32 kFlags = 0;
#elif defined(TEST_PLUGIN_CHUNKS)
constexpr Int32 kFlags = effFlagsCanReplacing | effFlagsProgramChunks;
#else
constexpr Int32 kFlags = effFlagsCanReplacing;
#endif

// Every chunk starts with one of these 4-byte marks, which tells a single program apart from a
// whole bank.
constexpr char kPresetChunkMark[4] = {'T', 'P', 'C', '1'};
constexpr char kBankChunkMark[4] = {'T', 'B', 'C', '1'};

struct Program {
    char name[kVstMaxProgNameLen] = {};
    std::vector<float> values;
};

// One Plugin exists per entry-point call; effect.object points back to it, and programs always
// holds at least one entry.
struct Plugin {
    AEffect effect{};
    audioMasterCallback host = nullptr;
    Config config;
    std::vector<Program> programs;
    Int32 current = 0;
    // effGetChunk hands out a pointer into this buffer, which stays valid until the next
    // effGetChunk or effClose.
    std::vector<unsigned char> chunk;
};

// Each instance copies this configuration at creation, so later changes do not affect instances
// that already exist.
Config nextConfig;
// This is cleared when that instance closes; it never falls back to an older instance.
Plugin* lastPlugin = nullptr;

// Instances a host abandoned without effClose (after a fault inside Load) go
// when the library is unloaded.
struct LiveInstances {
    std::vector<Plugin*> plugins;
    ~LiveInstances() {
        // This destructor runs when the library's statics are destroyed, deleting whatever
        // instances were never closed.
        for (Plugin* plugin : plugins) delete plugin;
    }
    void Remove(Plugin* plugin) { plugins.erase(std::find(plugins.begin(), plugins.end(), plugin)); }
} live;
// The log has a fixed capacity of 16384 calls.
std::array<Call, 16384> calls;
std::atomic<Int32> callCount{0};  // the streaming thread logs too
std::atomic<bool> holdProcessing{false};
std::atomic<bool> processing{false};

void Log(Call call) {
    call.thread = test_plugins::CurrentThreadTag();
    const Int32 count = callCount.load();
    // Once the log is full, further calls are silently dropped. TestPluginClearCalls resets the
    // count so recording starts again from the beginning.
    if (count >= static_cast<Int32>(calls.size())) return;
    calls[static_cast<std::size_t>(count)] = call;
    callCount.store(count + 1);
}

// Waits while the test holds the plug-in, telling it that it does.
void WaitWhileHeld() {
    // The flag tells the test that the plug-in is inside the spin, so the test knows when the hold
    // has taken effect.
    processing.store(true);
    while (holdProcessing.load()) {
    }
    processing.store(false);
}

// The text padded to the configured length, or cut to the convention's
// eight bytes without one.
void WriteText(char* text, const char* plain, int length, char pad) {
    if (length == 0) {
        // With no length configured, snprintf keeps the text within kVstMaxParamStrLen, including
        // its terminator.
        std::snprintf(text, kVstMaxParamStrLen, "%s", plain);
        return;
    }
    std::string padded(plain);
    // Short text is padded up to the length, while longer text is kept whole. For example, "dB"
    // with length 5 and pad 'l' becomes "dBlll". The terminator is copied too.
    if (static_cast<int>(padded.size()) < length) padded.append(static_cast<std::size_t>(length) - padded.size(), pad);
    std::memcpy(text, padded.c_str(), padded.size() + 1);
}

// Exceptions raised and handled inside the plug-in, which its host must let
// the plug-in handle.
void RaiseAndHandleOwnExceptions() {
    // The flag is volatile so the check is not optimised away; if the catch did not run, the
    // plug-in faults.
    volatile bool caught = false;
    try {
        throw std::runtime_error("handled inside the plug-in");
    } catch (const std::runtime_error&) {
        caught = true;
    }
    if (!caught) test_plugins::FaultNow();
#ifdef _WIN32
    // Reads the address, takes the access violation and handles it itself.
    if (!IsBadReadPtr(reinterpret_cast<const void*>(std::uintptr_t{16}), 4)) test_plugins::FaultNow();
#endif
}

Plugin& Of(AEffect* effect) { return *static_cast<Plugin*>(effect->object); }

// Gives the size of one program in a chunk: the full name field plus one float per parameter. For
// example, with 3 parameters it is kVstMaxProgNameLen + 12.
std::size_t ProgramBytes(const Plugin& plugin) {
    return kVstMaxProgNameLen + sizeof(float) * static_cast<std::size_t>(plugin.config.numParams);
}

// The name is copied as its full fixed-length field, padding included, and the values as raw
// floats in native byte order.
void AppendProgram(std::vector<unsigned char>& out, const Program& program) {
    const auto* name = reinterpret_cast<const unsigned char*>(program.name);
    out.insert(out.end(), name, name + kVstMaxProgNameLen);
    const auto* values = reinterpret_cast<const unsigned char*>(program.values.data());
    out.insert(out.end(), values, values + sizeof(float) * program.values.size());
}

void ReadProgram(const unsigned char* in, Program& program) {
    std::memcpy(program.name, in, kVstMaxProgNameLen);
    // The last byte is forced to zero so the name stays terminated even if a chunk's name field is
    // not.
    program.name[kVstMaxProgNameLen - 1] = '\0';
    // The number of floats read is taken from the program's existing vector, which PluginEntry
    // sizes to numParams.
    std::memcpy(program.values.data(), in + kVstMaxProgNameLen, sizeof(float) * program.values.size());
}

IntPtr GetChunk(Plugin& plugin, bool isPreset, void** data) {
    // The chunk is rebuilt on every request: its mark, then the current program or every program
    // in order.
    plugin.chunk.assign(isPreset ? kPresetChunkMark : kBankChunkMark,
                        (isPreset ? kPresetChunkMark : kBankChunkMark) + 4);
    if (isPreset) {
        AppendProgram(plugin.chunk, plugin.programs[static_cast<std::size_t>(plugin.current)]);
    } else {
        for (const Program& program : plugin.programs) AppendProgram(plugin.chunk, program);
    }
    *data = plugin.chunk.data();
    return static_cast<IntPtr>(plugin.chunk.size());
}

// Accepts only chunks of its own making and of the exact size.
IntPtr SetChunk(Plugin& plugin, bool isPreset, IntPtr size, const unsigned char* data) {
    // The expected size follows from the configuration. For example, a bank of 4 programs with 3
    // parameters needs 4 + 4 * (kVstMaxProgNameLen + 12) bytes. A null pointer, a wrong size or a
    // wrong mark returns 0 and leaves the programs untouched.
    const std::size_t programs = isPreset ? 1 : plugin.programs.size();
    if (!data || size != static_cast<IntPtr>(4 + programs * ProgramBytes(plugin)) ||
        std::memcmp(data, isPreset ? kPresetChunkMark : kBankChunkMark, 4) != 0)
        return 0;
    if (isPreset) {
        ReadProgram(data + 4, plugin.programs[static_cast<std::size_t>(plugin.current)]);
    } else {
        for (std::size_t i = 0; i < programs; ++i) ReadProgram(data + 4 + i * ProgramBytes(plugin), plugin.programs[i]);
    }
    return 1;
}

IntPtr VST2_CALL Dispatcher(AEffect* effect, Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    // The call is logged before anything else, so calls that fault, hold or close still appear in
    // the log.
    Log({CallKind::dispatch, opcode, index, value, opt});
    Plugin& plugin = Of(effect);
    if (opcode == plugin.config.faultOpcode || (opcode == effClose && plugin.config.faultOnClose))
        test_plugins::FaultNow();
    if (opcode == plugin.config.holdOpcode) WaitWhileHeld();
    // The reference is taken before the switch; effClose deletes the plug-in without using it
    // again.
    Program& program = plugin.programs[static_cast<std::size_t>(plugin.current)];
    auto* text = static_cast<char*>(ptr);
    const int textLength = plugin.config.textLength;
    char plain[32];
    switch (opcode) {
    case effOpen:
        if (plugin.config.handleOwnExceptionsInOpen) RaiseAndHandleOwnExceptions();
        return 0;
    case effClose:
        // After this the AEffect pointer is invalid, so the host must not call any of its
        // functions again.
        if (lastPlugin == &plugin) lastPlugin = nullptr;
        live.Remove(&plugin);
        delete &plugin;
        return 0;
    case effSetProgram:
        // A program number out of range is ignored, and the current program stays as it was.
        if (value >= 0 && value < static_cast<IntPtr>(plugin.programs.size()))
            plugin.current = static_cast<Int32>(value);
        return 0;
    case effGetProgram:
        return plugin.current;
    case effSetProgramName:
        // The name is truncated to the fixed field size.
        std::snprintf(program.name, sizeof program.name, "%s", text);
        return 0;
    case effGetProgramName:
        std::strcpy(text, program.name);
        return 0;
    case effGetParamName:
        // The name is "P" followed by the index, so index 2 with no text length gives "P2".
        std::snprintf(plain, sizeof plain, "P%d", index);
        WriteText(text, plain, textLength, 'n');
        return 0;
    case effGetParamDisplay:
        // The current program's value is shown with three decimals, so 0.07 becomes "0.070".
        std::snprintf(plain, sizeof plain, "%.3f",
                      static_cast<double>(program.values[static_cast<std::size_t>(index)]));
        WriteText(text, plain, textLength, 'd');
        return 0;
    case effGetParamLabel:
        WriteText(text, "dB", textLength, 'l');
        return 0;
    case effIdentify:
        return plugin.config.answerIdentify ? fourCharCode("NvEf") : 0;
    case effGetChunk:
        // A nonzero index asks for one program and zero for the bank. Without the chunk flag the
        // answer is 0.
        return (kFlags & effFlagsProgramChunks) ? GetChunk(plugin, index != 0, static_cast<void**>(ptr)) : 0;
    case effSetChunk:
        // For effSetChunk, value carries the size of the chunk.
        return (kFlags & effFlagsProgramChunks) ? SetChunk(plugin, index != 0, value, static_cast<unsigned char*>(ptr))
                                                : 0;
    default:
        return 0;
    }
}

void VST2_CALL ProcessReplacing(AEffect* effect, float** inputs, float** outputs, Int32 frames) {
    Log({CallKind::processReplacing, 0, 0, frames, 0.0f});
    WaitWhileHeld();
    const Config& config = Of(effect).config;
    // Only as many channels as the smaller of the input and output counts are written; any extra
    // output channels are left untouched.
    for (Int32 ch = 0; ch < std::min(config.numInputs, config.numOutputs); ++ch)
        for (Int32 i = 0; i < frames; ++i) outputs[ch][i] = inputs[ch][i] * config.gain;
}

// This path adds into the outputs instead of overwriting them, and it never waits on the hold.
void VST2_CALL ProcessAccumulating(AEffect* effect, float** inputs, float** outputs, Int32 frames) {
    Log({CallKind::process, 0, 0, frames, 0.0f});
    const Config& config = Of(effect).config;
    for (Int32 ch = 0; ch < std::min(config.numInputs, config.numOutputs); ++ch)
        for (Int32 i = 0; i < frames; ++i) outputs[ch][i] += inputs[ch][i] * config.gain;
}

void VST2_CALL SetParameter(AEffect* effect, Int32 index, float value) {
    Log({CallKind::setParameter, index, 0, 0, value});
    Plugin& plugin = Of(effect);
    // The call is logged and may wait before the index is checked, so out-of-range indices are
    // still recorded and can be held.
    if (index == plugin.config.holdParameter) WaitWhileHeld();
    if (index < 0 || index >= plugin.config.numParams) return;
    plugin.programs[static_cast<std::size_t>(plugin.current)].values[static_cast<std::size_t>(index)] = value;
    // The host is told about the same value that was just stored.
    if (plugin.config.automateOnSet) plugin.host(effect, audioMasterAutomate, index, 0, nullptr, value);
}

float VST2_CALL GetParameter(AEffect* effect, Int32 index) {
    Plugin& plugin = Of(effect);
    // An index out of range reads as 0.
    if (index < 0 || index >= plugin.config.numParams) return 0.0f;
    return plugin.programs[static_cast<std::size_t>(plugin.current)].values[static_cast<std::size_t>(index)];
}

}  // namespace

vst2::AEffect* VST2_CALL PluginEntry(audioMasterCallback host) {
    auto* plugin = new Plugin;
    // The instance is registered before anything else so it is cleaned up at unload even if it is
    // never closed.
    live.plugins.push_back(plugin);
    plugin->host = host;
    plugin->config = nextConfig;
    const Config& config = plugin->config;
    // At least one program always exists, while effect.numPrograms still reports the configured
    // count, even if that is 0.
    plugin->programs.resize(static_cast<std::size_t>(std::max(config.numPrograms, 1)));
    for (int p = 0; p < static_cast<int>(plugin->programs.size()); ++p) {
        Program& program = plugin->programs[static_cast<std::size_t>(p)];
        // Programs are named "Prog 0", "Prog 1" and so on; taking p % 1000 keeps the number to at
        // most three digits.
        std::snprintf(program.name, sizeof program.name, "Prog %d", p % 1000);
        for (Int32 j = 0; j < config.numParams; ++j)
            program.values.push_back(static_cast<float>((p * 7 + j * 3) % 100) / 100.0f);
    }
    AEffect& effect = plugin->effect;
    effect.magic = kEffectMagic;
    effect.dispatcher = Dispatcher;
    effect.process = ProcessAccumulating;
    effect.setParameter = SetParameter;
    effect.getParameter = GetParameter;
    effect.numPrograms = config.numPrograms;
    effect.numParams = config.numParams;
    effect.numInputs = config.numInputs;
    effect.numOutputs = config.numOutputs;
    effect.flags = kFlags;
    effect.object = plugin;
    effect.uniqueID = config.uniqueId;
    effect.version = 1;
    effect.processReplacing = (kFlags & effFlagsCanReplacing) ? ProcessReplacing : nullptr;
    // The host is called with audioMasterVersion from inside the entry point, and the answer is
    // ignored.
    host(&effect, audioMasterVersion, 0, 0, nullptr, 0.0f);
    lastPlugin = plugin;
    return &effect;
}

// A null pointer restores the defaults, which is how TestPlugin resets the library.
TEST_PLUGIN_EXPORT void TestPluginConfigure(const Config* config) { nextConfig = config ? *config : Config{}; }

TEST_PLUGIN_EXPORT Int32 TestPluginCallCount() { return callCount.load(); }

TEST_PLUGIN_EXPORT const Call* TestPluginCalls() { return calls.data(); }

// Only the count is reset; old entries are overwritten as new calls are logged.
TEST_PLUGIN_EXPORT void TestPluginClearCalls() { callCount.store(0); }

// While held, processReplacing waits (spinning) before it processes.
TEST_PLUGIN_EXPORT void TestPluginHoldProcessing(bool hold) { holdProcessing.store(hold); }

// Returns true while a call is spinning inside WaitWhileHeld.
TEST_PLUGIN_EXPORT bool TestPluginProcessing() { return processing.load(); }

// Instances made by the entry point and not yet closed.
TEST_PLUGIN_EXPORT Int32 TestPluginLiveInstances() { return static_cast<Int32>(live.plugins.size()); }

// Calls the host callback of the newest open instance as that plug-in.
TEST_PLUGIN_EXPORT IntPtr TestPluginCallHost(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    // Returns -1 when no instance is open, or when the newest one has been closed.
    if (!lastPlugin) return -1;
    return lastPlugin->host(&lastPlugin->effect, opcode, index, value, ptr, opt);
}
