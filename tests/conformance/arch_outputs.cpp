// Outputs that must not depend on the Windows build's pointer size: every
// factory program rendered through Corvane's DLL, and the state stream,
// preset and bank that Ambrel writes for Corvane.
//
//   arch_outputs write DIR   writes them into DIR and checks that this build
//                            loads its own files back unchanged
//   arch_outputs load DIR    loads the files in DIR (written by the other
//                            build) and checks that they come back unchanged
//
// The 32- and 64-bit builds each write into their own build folder;
// scripts/compare-win32-win64 compares the two folders byte for byte and has
// each build load the other's files. Paths are Windows paths (Z:/... under
// wine). Exit code 0 when everything held, 1 otherwise, with one line per
// fault on stderr.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <medparam.h>
#include <objbase.h>
#include <string>
#include <vector>

#include "adapter/host/message_box.h"
#include "adapter/host/plugin_host.h"
#include "dshowbase/com_ptr.h"
#include "hostkit/host.h"
#include "hostkit/portable_noise.h"
#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/com_stream.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using Bytes = std::vector<unsigned char>;
using dshowbase::ComPtr;
using dshowtest::Contents;
using dshowtest::StreamOver;

constexpr float kRate = 44100.0f;
constexpr int kFrames = 2 * 44100;
// Blocks of changing length, so that smoothing and block-end work meet every
// kind of block; automation moves one parameter every eighth block (each
// parameter once over the render, to values that differ by program).
constexpr int kBlockSizes[] = {512, 128, 333, 64, 1000, 7};
constexpr int kMaxBlock = 1000;
constexpr int kAutomationEvery = 8;

constexpr const char* kStateFile = "ambrel-state.bin";
constexpr const char* kPresetFile = "ambrel-corvane.fxp";
constexpr const char* kBankFile = "ambrel-corvane.fxb";

int faults = 0;

void Fault(const std::string& what) {
    std::fprintf(stderr, "arch_outputs: %s\n", what.c_str());
    ++faults;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool ReadFile(const std::string& path, Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return true;
}

// One program from a fresh instance: noise in, blocks of changing length,
// automation of every parameter in turn, 120 BPM from the host. Returns the
// interleaved stereo output's bytes.
bool Render(int program, Bytes& rendered) {
    hostkit::Host host;
    host.recordCalls = false;
    host.tempo = 120.0;
    if (!host.load(corvaneModulePath())) {
        Fault("Corvane did not load: " + host.error());
        return false;
    }
    host.dispatch(vst2::effSetProgram, 0, program);
    host.start(kRate, kMaxBlock);
    const int parameters = host.effect()->numParams;
    std::vector<float> inLeft(kMaxBlock), inRight(kMaxBlock), outLeft(kMaxBlock), outRight(kMaxBlock);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    std::vector<float> output;
    output.reserve(2 * kFrames);
    hostkit::PortableNoise noise;
    for (int done = 0, block = 0; done < kFrames; ++block) {
        const int frames = std::min(kBlockSizes[block % std::size(kBlockSizes)], kFrames - done);
        if (block % kAutomationEvery == kAutomationEvery - 1) {
            const int step = block / kAutomationEvery;
            host.setParameter(step % parameters, static_cast<float>((step * 37 + program * 11) % 101) / 100.0f);
        }
        for (int i = 0; i < frames; ++i) {
            inLeft[i] = noise.next();
            inRight[i] = 0.5f * inLeft[i] + 0.25f * noise.next();
        }
        host.processReplacing(inputs, outputs, frames);
        for (int i = 0; i < frames; ++i) {
            output.push_back(outLeft[i]);
            output.push_back(outRight[i]);
        }
        done += frames;
    }
    host.close();
    const auto* first = reinterpret_cast<const unsigned char*>(output.data());
    rendered.assign(first, first + output.size() * sizeof(float));
    return true;
}

// A filter from Ambrel's DLL (hosting the Corvane beside it), through the
// interfaces an application uses.
class AmbrelFilter {
public:
    AmbrelFilter() {
        if (!library_.Loaded() || FAILED(library_.CreateFilter(filter_.Put()))) {
            Fault("Ambrel's filter could not be made");
            return;
        }
        filter_->QueryInterface(IID_IPersistStream, persist_.PutVoid());
        filter_->QueryInterface(IID_IMediaParams, params_.PutVoid());
        if (!persist_ || !params_) Fault("Ambrel's filter lacks IPersistStream or IMediaParams");
    }
    bool Usable() const { return persist_ && params_; }

    Bytes Save() {
        ComPtr<IStream> stream = StreamOver({});
        if (persist_->Save(stream.Get(), FALSE) != S_OK) Fault("IPersistStream::Save failed");
        return Contents(stream.Get());
    }
    bool Load(const Bytes& bytes) { return persist_->Load(StreamOver(bytes).Get()) == S_OK; }
    void Set(DWORD index, float value) { params_->SetParam(index, value); }

private:
    dshowtest::AmbrelLibrary library_;
    ComPtr<IBaseFilter> filter_;
    ComPtr<IPersistStream> persist_;
    ComPtr<IMediaParams> params_;
};

// Ambrel's plug-in host with Corvane, for its preset and bank files. Message
// boxes are counted instead of shown.
class CorvaneHost {
public:
    CorvaneHost() {
        previous_ = ambrel::SetMessageReceiver(&Count);
        messages_ = 0;
        host_.Load(test_plugins::LoaderPath(CORVANE_PLUGIN_PATH).c_str());
        if (!host_.IsOpen()) Fault("Ambrel's host could not open Corvane");
    }
    ~CorvaneHost() { ambrel::SetMessageReceiver(previous_); }
    bool Usable() { return host_.IsOpen(); }
    ambrel::PluginHost& Host() { return host_; }

    Bytes Save(const std::string& path, void (ambrel::PluginHost::*save)(std::FILE*)) {
        Bytes bytes;
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            (host_.*save)(file);
            std::fclose(file);
        }
        if (!ReadFile(path, bytes)) Fault("no file written: " + path);
        return bytes;
    }
    // True when the file loaded without a message.
    bool Load(const std::string& path, void (ambrel::PluginHost::*load)(std::FILE*)) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        const int before = messages_;
        (host_.*load)(file);
        std::fclose(file);
        return messages_ == before;
    }

private:
    static void Count(const char*, const char*, ambrel::MessageStyle) { ++messages_; }
    static inline int messages_ = 0;
    ambrel::MessageReceiver previous_;
    ambrel::PluginHost host_{nullptr};
};

// Loads each of Ambrel's files in DIR into a fresh instance, saves it again
// and expects the same bytes.
void CheckAmbrelFilesLoad(const std::string& dir) {
    Bytes state;
    if (!ReadFile(dir + "/" + kStateFile, state)) return Fault("missing " + dir + "/" + kStateFile);
    AmbrelFilter filter;
    if (!filter.Usable()) return;
    if (!filter.Load(state))
        Fault(std::string("the filter refused ") + kStateFile);
    else if (filter.Save() != state)
        Fault(std::string(kStateFile) + " does not save back unchanged");

    const struct {
        const char* name;
        void (ambrel::PluginHost::*load)(std::FILE*);
        void (ambrel::PluginHost::*save)(std::FILE*);
    } files[] = {{kPresetFile, &ambrel::PluginHost::LoadPreset, &ambrel::PluginHost::SavePreset},
                 {kBankFile, &ambrel::PluginHost::LoadBank, &ambrel::PluginHost::SaveBank}};
    for (const auto& f : files) {
        Bytes written;
        const std::string path = dir + "/" + f.name;
        if (!ReadFile(path, written)) {
            Fault("missing " + path);
            continue;
        }
        CorvaneHost host;
        if (!host.Usable()) return;
        if (!host.Load(path, f.load)) {
            Fault(std::string("Ambrel refused ") + f.name);
            continue;
        }
        const std::string again = path + ".again";
        if (host.Save(again, f.save) != written) Fault(std::string(f.name) + " does not save back unchanged");
        std::remove(again.c_str());
    }
}

void Write(const std::string& dir) {
    CreateDirectoryA(dir.c_str(), nullptr);
    int programs = 0;
    {
        hostkit::Host probe;
        if (!probe.load(corvaneModulePath())) return Fault("Corvane did not load: " + probe.error());
        programs = probe.effect()->numPrograms;
    }
    for (int program = 0; program < programs; ++program) {
        Bytes rendered;
        char name[64];
        std::snprintf(name, sizeof name, "/corvane-program-%02d.f32", program);
        if (Render(program, rendered) && !WriteFile(dir + name, rendered)) Fault(std::string("cannot write ") + name);
    }

    // The filter's state after automation and a program of the host's choice.
    AmbrelFilter filter;
    if (filter.Usable()) {
        filter.Set(1, 0.3f);
        filter.Set(4, 0.75f);
        if (!WriteFile(dir + "/" + kStateFile, filter.Save())) Fault(std::string("cannot write ") + kStateFile);
    }
    CorvaneHost host;
    if (host.Usable()) {
        host.Host().SetProgram(5);
        host.Host().SetParameter(2, 0.6f);
        host.Save(dir + "/" + kPresetFile, &ambrel::PluginHost::SavePreset);
        host.Host().SetProgram(9);
        host.Save(dir + "/" + kBankFile, &ambrel::PluginHost::SaveBank);
    }
    CheckAmbrelFilesLoad(dir);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "load") {
        std::fprintf(stderr, "usage: arch_outputs write|load DIR\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (mode == "write")
        Write(argv[2]);
    else
        CheckAmbrelFilesLoad(argv[2]);
    CoUninitialize();
    std::printf("arch_outputs %s %s: %s\n", argv[1], argv[2], faults ? "FAILED" : "ok");
    return faults ? 1 : 0;
}
