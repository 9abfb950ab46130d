// The extra C interface of the project's test plug-ins: tests configure the
// next instance, read the log of every call the plug-in received and make the
// plug-in call its host.
#pragma once

#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pthread.h>
#endif

#include "vst2/vst2.h"

namespace test_plugins {

struct Config {
    vst2::Int32 numPrograms = 4;
    vst2::Int32 numParams = 3;
    vst2::Int32 numInputs = 2;
    vst2::Int32 numOutputs = 2;
    vst2::Int32 uniqueId = vst2::fourCharCode("TsPl");
    bool answerIdentify = false;   // effIdentify answers "NvEf"
    bool automateOnSet = false;    // setParameter reports the change through audioMasterAutomate
    float gain = 1.0f;             // output = input * gain
    vst2::Int32 faultOpcode = -1;  // the dispatcher faults (writes to an unmapped address) on this opcode
    bool faultOnClose = false;     // effClose faults as well
    // While the hold is on (TestPluginHoldProcessing), processReplacing waits,
    // and so do the dispatcher on this opcode and setParameter of this index.
    vst2::Int32 holdOpcode = -1;
    vst2::Int32 holdParameter = -1;
    // Parameter names, display texts and labels are padded to this many
    // characters (0: their plain length), more than a host's field holds.
    int textLength = 0;
    // effOpen raises exceptions and handles them itself: a C++ throw caught
    // inside, and (Windows) a system routine that handles its own access
    // violation.
    bool handleOwnExceptionsInOpen = false;
};

// The operating system's identifier of the calling thread, the same in the
// plug-in and in the test.
inline std::uint64_t CurrentThreadTag() {
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return static_cast<std::uint64_t>(pthread_self());
#endif
}

enum class CallKind : vst2::Int32 { dispatch, processReplacing, process, setParameter };

struct Call {
    CallKind kind;
    vst2::Int32 opcode;  // dispatch: the opcode; setParameter: the index
    vst2::Int32 index;
    vst2::IntPtr value;        // process calls: the frame count
    float opt;                 // setParameter: the value
    std::uint64_t thread = 0;  // CurrentThreadTag of the calling thread (set by the log)
};

using ConfigureProc = void (*)(const Config* config);
using CallCountProc = vst2::Int32 (*)();
using CallsProc = const Call* (*)();
using ClearCallsProc = void (*)();
using HoldProcessingProc = void (*)(bool hold);
using LiveInstancesProc = vst2::Int32 (*)();
using ProcessingProc = bool (*)();
using CallHostProc = vst2::IntPtr (*)(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

}  // namespace test_plugins
